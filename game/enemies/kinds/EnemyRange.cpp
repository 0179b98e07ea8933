/*
 * Runs a shooter's chase: entering HavingTarget starts it, each update refreshes the target, heads
 * for it and lifts the aim point above it, and LoseTarget undoes the aim and the animation flag
 * before walking back.
 */
#include "game/enemies/kinds/EnemyRange.h"

#include "engine/core/Transform.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kEnemyRangeReg = engine::RegisterComponent<EnemyRange>("EnemyRange");

namespace {
const engine::Vec3 kAimLift(0, 0.5f, 0);
}

void EnemyRange::Awake() {
  if (const engine::Transform* aim = mAimTargetGo.Get()) saveAimTargetPos = aim->localPosition();
  MovableEnemyBase::Awake();
}

bool EnemyRange::CanFire() {
  return HaveTarget() && TargetTrans() && IEnemyContainer::AttackRangeCheck(transform().position(), targetPos, AttackRange());
}

void EnemyRange::OnEnterHavingTarget(int /*prev*/) {
  BeginChase(false);
  PlaceAimPoint(targetPos + kAimLift);
  SetAnimBool(GameConstant::AniHashHaveTarget, true);
}

void EnemyRange::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  SetAniMoveSpeed();
  const bool onMesh = AgentOnMesh();
  // UpdateTarget stands first so that it runs even when the agent is off the mesh; only the
  // steering and aiming are skipped then.
  if (UpdateTarget() && onMesh) {
    HeadFor(targetPos);
    PlaceAimPoint(targetPos + kAimLift);
  }
  CountLoseTime(loseTargetTime, dt);
  // The lose timer has already been advanced, but giving up and turning wait until the agent is
  // back on the mesh.
  if (!onMesh) return;
  GiveUpOrFace(loseTargetTime, 2 * rotateSpeed * dt, false);
}

void EnemyRange::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  SetAnimBool(GameConstant::AniHashHaveTarget, false);
  ResetAimPoint(saveAimTargetPos);
  WalkBack();
}

}  // namespace game
