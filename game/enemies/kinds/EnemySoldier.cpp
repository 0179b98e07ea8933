/*
 * Runs a gunman's chase with an aim point lifted above the target, leaving the firing test to the
 * base class. The local position saved in Awake is what LoseTarget restores before the walk back.
 */
#include "game/enemies/kinds/EnemySoldier.h"

#include "engine/core/Transform.h"
#include "game/data/types/GameConstant.h"

namespace game {

static const bool kEnemySoldierReg = engine::RegisterComponent<EnemySoldier>("EnemySoldier");

namespace {
const engine::Vec3 kAimLift(0, 1, 0);
}

void EnemySoldier::Awake() {
  if (const engine::Transform* aim = mAimTargetGo.Get()) saveAimTargetPos = aim->localPosition();
  MovableEnemyBase::Awake();
}

void EnemySoldier::OnEnterHavingTarget(int /*prev*/) {
  BeginChase(false);
  PlaceAimPoint(targetPos + kAimLift);
  SetAnimBool(GameConstant::AniHashHaveTarget, true);
}

void EnemySoldier::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  SetAniMoveSpeed();
  const bool onMesh = AgentOnMesh();
  if (UpdateTarget() && onMesh) {
    HeadFor(targetPos);
    PlaceAimPoint(targetPos + kAimLift);
  }
  CountLoseTime(loseTargetTime, dt);
  if (!onMesh) return;
  // The true keeps the turn in the ground plane, so a target on higher ground does not tilt the
  // body. Off the mesh this call is not reached.
  GiveUpOrFace(loseTargetTime, 2 * rotateSpeed * dt, true);
}

void EnemySoldier::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  SetAnimBool(GameConstant::AniHashHaveTarget, false);
  ResetAimPoint(saveAimTargetPos);
  WalkBack();
}

}  // namespace game
