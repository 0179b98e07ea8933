/*
 * Runs the boxer's release attack as a dash followed by a strike. ReleaseAttack starts CoDash,
 * which sprints and then awaits RealReleaseAttack in the same sequence; an enemy contact stops
 * that sequence and starts the strike in its own. Both routes end in RealReleaseAttack, which
 * clears the attacking flag and allows the next release.
 */
#include "game/combat/bodies/PlayerBoxerMan.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerBoxerMan>("PlayerBoxerMan");
}

bool PlayerBoxerMan::CanFire() {
  engine::Transform* target = TargetTrans();
  if (!HaveTarget() || !target) return false;
  if (!IEnemyContainer::AttackRangeCheck(target->position(), transform().position(), AttackRange)) return false;
  engine::Transform* aim = mWeaponAimTrans.Get();
  return ISearchTarget::CheckAimAngle(aim ? aim : &transform(), target, BodyFacing::kWideAimAngle);
}

void PlayerBoxerMan::ReleaseAttack() {
  if (IsReleaseAttacking()) return;
  SetIsReleaseAttacking(true);
  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger(kAniDash);
  dash_ = StartSequence(CoDash());
}

engine::Co PlayerBoxerMan::CoDash() {
  isDash = true;
  co_await Sprint();
  isDash = false;
  co_await RealReleaseAttack(0);
}

engine::Co PlayerBoxerMan::RealReleaseAttack(float delayTime) {
  isRealReleaseAttack = true;
  if (engine::Rigidbody* rb = mMoveRb.Get()) {
    // Stops the body before it becomes kinematic, so no dash speed carries into the strike.
    rb->SetVelocity(engine::Vec3(0));
    rb->SetIsKinematic(true);
  }
  co_await engine::Wait::Seconds(delayTime);
  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger(kAniReleaseAttack);
  ShowReleaseEffect();
  co_await engine::Wait::Seconds(kStrikeSeconds);
  // Fetched again because the body may have lost its rigid body during the waits.
  if (engine::Rigidbody* rb = mMoveRb.Get()) {
    rb->SetIsKinematic(false);
    rb->SetVelocity(engine::Vec3(0));
  }
  isRealReleaseAttack = false;
  SetIsReleaseAttacking(false);
}

void PlayerBoxerMan::OnCollisionEnter(const engine::Collision& collision) {
  if (!isDash || collision.gameObject().layer() != GameConstant::LayerMask_Enemy()) return;
  // Stopped first so that CoDash cannot go on to its own strike as well. The stopped sequence
  // never reaches its isDash reset, so that is done here, which also makes further contacts in the
  // same dash do nothing.
  dash_.Stop();
  isDash = false;
  if (engine::SceneObject* fx = QuindleUtils::InstantiatePrefab(kHitEnemyEffect, &transform()))
    fx->transform().SetLocalPosition({0, 2.6f, 0.2f});
  strike_ = StartSequence(RealReleaseAttack(kContactStrikeDelay));
}

}  // namespace game
