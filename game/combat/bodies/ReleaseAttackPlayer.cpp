/*
 * Switches the body between two modes by the release-attacking flag. While it is clear, the frame
 * step searches and faces and the physics step walks; while it is set, facing and walking stop, so
 * the velocity written by Sprint stands. EndMoving leads in through the subclass's ReleaseAttack,
 * whose sequence calls Sprint and ShowReleaseEffect and has to clear the flag when done.
 */
#include "game/combat/bodies/ReleaseAttackPlayer.h"

#include "engine/camera/CameraTargetGroup.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/bodies/BodyFacing.h"
#include "game/data/config/GameConfig.h"

namespace game {

void ReleaseAttackPlayer::Update() {
  PlayerBase::Update();
  if (IsControl) SearchTarget();
  if (TargetTrans() && !IsMoving && !IsReleaseAttacking()) {
    BodyFacing::Face(*this);
    if (FacingAlwaysEndsStickTurn() || !GameConfig::Instance().isReleaseAttack) IsRotateWithJoyStick = false;
  }
  BodyFacing::AnimatorTrio(*this);
}

void ReleaseAttackPlayer::SearchTarget() {
  IEnemyContainer* container = IEnemyContainer::Instance();
  IEnemy* enemy = container ? container->GetNearestTarget(transform().position(), AttackRange, nullptr) : nullptr;
  engine::Transform* t = enemy ? enemy->Trans() : nullptr;
  // With no container or nobody in range, the target and its flag are cleared together, so they
  // never disagree here.
  SetTargetTrans(t);
  SetHaveTarget(t != nullptr);
}

void ReleaseAttackPlayer::FixedUpdate() {
  if (IsReleaseAttacking()) {
    // The camera keeps framing the body through the dash.
    if (engine::CameraTargetGroup* group = _targetGroup.Get()) group->DoUpdate();
    UpdateRotate();
    ClearHitBack();
    return;
  }
  // The base step stops early for a swing that pins the body; the second drain stops with it.
  const bool pinned = !IsLosingControl && IsMoving && IsControl && IsAttacking() && !CanMoveAttack;
  PlayerBase::FixedUpdate();
  if (IsControl && !pinned) UpdateAttachDuration();
}

void ReleaseAttackPlayer::StartMoving() { IsMoving = true; }

void ReleaseAttackPlayer::EndMoving() {
  IsMoving = false;
  ReleaseAttack();
}

engine::Co ReleaseAttackPlayer::Sprint() {
  co_await engine::Wait::Seconds(sprintDelayTime);
  float elapsed = 0;
  // With a physics step of 0.02, the default 0.25 takes 13 steps, since 12 add up to only 0.24.
  // The velocity is written again before each step and is not cleared at the end; that is left to
  // the caller.
  while (elapsed < sprintTime) {
    SetSprintVelocity();
    co_await engine::Wait::FixedStep();
    elapsed += world().time().fixedDeltaTime();
  }
}

void ReleaseAttackPlayer::SetSprintVelocity() {
  engine::Rigidbody* rb = mMoveRb.Get();
  if (!rb) return;
  // Normalizing drops the length of the stick direction: at MoveSpeed 5 and ratio 8 the sprint
  // runs at 40 however far the stick was pushed.
  const engine::Vec3 dir = engine::math::Normalized({targetDirection.x, 0, targetDirection.y});
  rb->SetVelocity(dir * MoveSpeed * sprintSpeedRatio);
}

void ReleaseAttackPlayer::ShowReleaseEffect() {
  engine::SceneObject* fx = releaseAttackEffectGo.Get();
  if (!fx) return;
  fx->SetActive(false);
  fx->SetActive(true);
}

}  // namespace game
