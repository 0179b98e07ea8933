/*
 * Runs a gunman's chase and decides where its aim point belongs. Entering HavingTarget starts the
 * chase, each update refreshes the target before heading for it and aiming, and losing the target
 * puts the aim point back and walks the enemy home.
 */
#include "game/enemies/kinds/EnemyDoubleGunMan.h"

#include "engine/core/Transform.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kEnemyDoubleGunManReg = engine::RegisterComponent<EnemyDoubleGunMan>("EnemyDoubleGunMan");

void EnemyDoubleGunMan::Awake() {
  // Taken before the base Awake runs; ResetAimPoint needs this local position to bring the aim
  // point home.
  if (const engine::Transform* aim = mAimTargetGo.Get()) saveAimTargetPos = aim->localPosition();
  MovableEnemyBase::Awake();
}

// The side is ignored, so both guns obey the one condition in CanFire().
bool EnemyDoubleGunMan::CanFireToTarget(TargetType /*side*/) { return CanFire(); }

void EnemyDoubleGunMan::SetAimTargetPos() {
  if (HaveTarget()) {
    const engine::Vec3 forward = transform().forward();
    const engine::Vec3 to = targetPos - transform().position();
    // A vector of almost no length has no direction to measure, so a target at the enemy's own
    // position counts as 0 degrees, straight ahead.
    const float angle = engine::math::SqrMagnitude(forward) < 1e-10f || engine::math::SqrMagnitude(to) < 1e-10f
                            ? 0
                            : engine::math::Angle(forward, to);
    // The limit is inclusive: at 30 degrees the aim point stays on the target, at 31 it goes home.
    if (angle <= kMarkerAngle) {
      PlaceAimPoint(targetPos + engine::Vec3(0, 1.5f, 0));
      return;
    }
  }
  ResetAimPoint(saveAimTargetPos);
}

void EnemyDoubleGunMan::OnEnterHavingTarget(int /*prev*/) {
  BeginChase(false);
  SetAimTargetPos();
  SetAnimBool(GameConstant::AniHashHaveTarget, true);
}

void EnemyDoubleGunMan::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  SetAniMoveSpeed();
  const bool onMesh = AgentOnMesh();
  if (UpdateTarget() && onMesh) {
    HeadFor(targetPos);
    SetAimTargetPos();
  }
  CountLoseTime(loseTargetTime, dt);
  if (!onMesh) return;
  GiveUpOrFace(loseTargetTime, 2 * rotateSpeed * dt, false);
}

void EnemyDoubleGunMan::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  SetAnimBool(GameConstant::AniHashHaveTarget, false);
  SetAimTargetPos();
  WalkBack();
}

}  // namespace game
