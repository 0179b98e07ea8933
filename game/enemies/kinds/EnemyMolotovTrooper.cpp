/*
 * Moves a thrower between chasing and backing off so that its target stays outside AttackMinRange.
 * HavingTarget raises kTargetTooClose when the gap closes; LeavingTarget walks away until the gap
 * is wide enough and the agent has stopped, then raises kTargetFound. Both states refresh
 * targetPos through UpdateTarget before they measure or aim.
 */
#include "game/enemies/kinds/EnemyMolotovTrooper.h"

#include "engine/core/Transform.h"
#include "game/data/props/PropHolder.h"

namespace game {

static const bool kEnemyMolotovTrooperReg = engine::RegisterComponent<EnemyMolotovTrooper>("EnemyMolotovTrooper");

namespace {
const engine::Vec3 kAimLift(0, 0.5f, 0);
}

bool EnemyMolotovTrooper::CanFire() {
  return HaveTarget() && ISearchTarget::CheckAimAngle(&transform(), TargetTrans(), 10) &&
         ISearchTarget::IsTargetInRange(&transform(), TargetTrans(), {AttackMinRange, AttackRange()});
}

void EnemyMolotovTrooper::ReadMinRange() {
  const PropHolder* holder = propHolder.Get();
  // The value depends on the level, so it is read at both InitProperty and UpdateProperty. Without
  // a holder it is 0, and since no distance is below 0 the enemy then never backs off.
  AttackMinRange = holder ? holder->GetPropValueF(PropType::AttackMinRange, CurrentLevel(), 0) : 0;
}

void EnemyMolotovTrooper::InitProperty() {
  MovableEnemyBase::InitProperty();
  ReadMinRange();
}

void EnemyMolotovTrooper::UpdateProperty() {
  MovableEnemyBase::UpdateProperty();
  ReadMinRange();
}

void EnemyMolotovTrooper::HeadAway() {
  const engine::Vec3 pos = transform().position();
  // The step is measured from the enemy, not from the target: with AttackMinRange 4 and the target
  // 3 away, the goal lies 7 from the target.
  HeadFor(pos + engine::math::Normalized(pos - targetPos) * AttackMinRange);
}

void EnemyMolotovTrooper::OnEnterHavingTarget(int /*prev*/) {
  BeginChase(false);
  PlaceAimPoint(targetPos + kAimLift);
}

void EnemyMolotovTrooper::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  SetAniMoveSpeed();
  const bool onMesh = AgentOnMesh();
  if (UpdateTarget() && onMesh) {
    // An aiming enemy is not interrupted. The early return leaves the lose timer and the turning
    // alone for this update.
    if (!IsAiming() && glm::length(targetPos - transform().position()) < AttackMinRange) {
      StateMachine.TriggerEvent(kTargetTooClose);
      return;
    }
    HeadFor(targetPos);
    PlaceAimPoint(targetPos + kAimLift);
  }
  CountLoseTime(loseTargetTime, dt);
  if (!onMesh) return;
  // With rotateSpeed 100 and dt 0.02 the turn is 4 normally and 1 while aiming.
  const float rate = IsAiming() ? 0.5f : 2.0f;
  GiveUpOrFace(loseTargetTime, rate * rotateSpeed * dt, false, !IsAiming());
}

void EnemyMolotovTrooper::OnEnterLeavingTarget(int /*prev*/) {
  SetNavMeshPatrol();
  HeadAway();
}

void EnemyMolotovTrooper::OnUpdateLeavingTarget(float dt, float /*timeInState*/) {
  const bool hasTarget = UpdateTarget();
  SetAniMoveSpeed();
  PlaceAimPoint(targetPos + kAimLift);
  if (!hasTarget) {
    StateMachine.TriggerEvent(kTargetLost);
    return;
  }
  // Both conditions must hold to end the retreat: enough distance and a stopped agent. A target
  // that keeps closing in moves the goal further back.
  if (glm::length(targetPos - transform().position()) < AttackMinRange) HeadAway();
  else if (IsNavAgentStop()) StateMachine.TriggerEvent(kTargetFound);
  if (HaveTarget()) TurnToFace(targetPos, 2 * rotateSpeed * dt, false);
}

void EnemyMolotovTrooper::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  // Walkers resume their patrol at once and return here, so the walk to startPos below cannot
  // replace the patrol's goal.
  if (patrolStyle == PatrolStyle::RandomWalk || patrolStyle == PatrolStyle::PatrolWithPath) {
    StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), true);
    return;
  }
  SetNavMeshPatrol();
  HeadFor(startPos);
}

}  // namespace game
