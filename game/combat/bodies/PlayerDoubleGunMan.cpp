/*
 * Aims two guns at separate targets, one searched for on each side, while the body looks between
 * them. Each Update searches, slides both aim points towards their targets, then sets the facing
 * and the strafe blend. Both guns share one cooldown timer, which Update advances and AttackEvent
 * resets.
 */
#include "game/combat/bodies/PlayerDoubleGunMan.h"

#include "engine/core/World.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/bodies/BodyFacing.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerDoubleGunMan>("PlayerDoubleGunMan");
}

void PlayerDoubleGunMan::Awake() {
  PlayerBase::Awake();
  // Both aim points are required; with either missing, the body still searches and turns, but
  // CanFireToTarget answers false.
  hasAimPoints_ = leftAimTrans && rightAimTrans;
  if (!hasAimPoints_) {
    BodyFacing::MissingPart(*this, "aim points (leftAimTrans and rightAimTrans)");
    return;
  }
  _originLeftTargetPos = leftAimTrans->localPosition();
  _originRightTargetPos = rightAimTrans->localPosition();
}

void PlayerDoubleGunMan::Update() {
  PlayerBase::Update();
  const float dt = world().time().deltaTime();
  tempCooldown += dt;
  BodyFacing::AnimatorTrio(*this);
  if (CanFireByReleaseConfig()) {
    SearchTarget();
    if (hasAimPoints_) {
      MoveAim(*leftAimTrans, leftTargetTrans.Get(), _originLeftTargetPos, targetMoveSpeed * dt);
      MoveAim(*rightAimTrans, rightTargetTrans.Get(), _originRightTargetPos, targetMoveSpeed * dt);
    }
  } else {
    // While the release rule forbids firing, the targets are dropped and the aim points stay where
    // they are.
    leftTargetTrans.Reset();
    rightTargetTrans.Reset();
  }
  engine::Transform* left = leftTargetTrans.Get();
  engine::Transform* right = rightTargetTrans.Get();
  if (!left && !right) {
    SetHaveTarget(false);
    BodyFacing::StrafeBlend(*this, false);
    return;
  }
  SetHaveTarget(true);
  // With two targets the body looks at their midpoint: x positions 2 and 4 give 3. With one, it
  // looks straight at it.
  const engine::Vec3 look = left && right ? (left->position() + right->position()) * 0.5f : (left ? left : right)->position();
  BodyFacing::FaceTowards(*this, look);
  BodyFacing::StrafeBlend(*this, true);
}

void PlayerDoubleGunMan::SearchTarget() {
  IEnemyContainer* container = IEnemyContainer::Instance();
  if (!CanFireByReleaseConfig() || !container) {
    leftTargetTrans.Reset();
    rightTargetTrans.Reset();
    SetHaveTarget(false);
    return;
  }
  leftTargetTrans = container->GetNearestTargetWithAngle(transform(), AttackRange, -searchAngle);
  rightTargetTrans = container->GetNearestTargetWithAngle(transform(), AttackRange, searchAngle);
}

// Moves at most `step` per call. Targets are chased in world space, but the rest position is
// local, so an idle aim point returns to its place on the body even while the body moves.
void PlayerDoubleGunMan::MoveAim(engine::Transform& aim, const engine::Transform* target, const engine::Vec3& restLocal,
                                 float step) const {
  if (target) {
    aim.SetPosition(engine::math::MoveTowards(aim.position(), target->position() + aimOffset, step));
    return;
  }
  aim.SetLocalPosition(engine::math::MoveTowards(aim.localPosition(), restLocal, step));
}

bool PlayerDoubleGunMan::CanFireToTarget(TargetType targetType) {
  // tempCooldown counts up, so a shot from either gun holds back both until sharedShootCooldown
  // has passed.
  if (!hasAimPoints_ || tempCooldown < sharedShootCooldown) return false;
  engine::Transform* target = nullptr;
  engine::Transform* aim = nullptr;
  if (targetType == TargetType::RightTarget) {
    target = rightTargetTrans.Get();
    aim = rightAimTrans.Get();
  } else if (targetType == TargetType::LeftTarget) {
    target = leftTargetTrans.Get();
    aim = leftAimTrans.Get();
  }
  if (!target || !aim) return false;
  // Measured to the same offset point that MoveAim heads for, so a gun fires only once its aim
  // point has caught up with the target.
  return engine::math::Distance(aim->position(), target->position() + aimOffset) <= kOnTargetDistance;
}

void PlayerDoubleGunMan::AttackEvent(TargetType) { tempCooldown = 0; }

}  // namespace game
