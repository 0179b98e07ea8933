/*
 * Runs the release attack as one timed sequence: ramming box on, sprint, stop, strike effect,
 * wait, stop. The releasing flag is set before the sequence starts and cleared at its end, so
 * letting go of the stick again meanwhile does nothing.
 */
#include "game/combat/bodies/PlayerMeleeSword.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/bodies/BodyFacing.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerMeleeSword>("PlayerMeleeSword");
}

bool PlayerMeleeSword::CanFire() { return BodyFacing::WideAim(*this); }

void PlayerMeleeSword::ReleaseAttack() {
  if (IsReleaseAttacking()) return;
  SetIsReleaseAttacking(true);
  if (engine::Animator* a = mAnimator.Get()) a->SetTrigger(kAniReleaseAttack);
  StartSequence(CoReleaseAttack());
}

engine::Co PlayerMeleeSword::CoReleaseAttack() {
  if (engine::SceneObject* box = hitWeaponGo.Get()) {
    box->SetActive(true);
    // Targeted on the box: a root destroyed first (a switch to another body) cancels it.
    engine::Ref<engine::SceneObject> ref(box);
    // Counted from the start of the sequence, so sprintDelayTime uses some of it up: at normal
    // speed a delay of 0.1 leaves a 0.25 box only 0.15 of sprint.
    engine::Tween::DelayedCall(rammingAttackTime, [ref] {
      if (engine::SceneObject* b = ref.Get()) b->SetActive(false);
    }).SetTarget(box);
  }
  co_await Sprint();
  // Sprint leaves its last velocity on the body, which would slide on into the strike without
  // this.
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetVelocity(engine::Vec3(0));
  ShowReleaseEffect();
  co_await engine::Wait::Seconds(kStrikeSeconds);
  if (engine::Rigidbody* rb = mMoveRb.Get()) rb->SetVelocity(engine::Vec3(0));
  SetIsReleaseAttacking(false);
}

}  // namespace game
