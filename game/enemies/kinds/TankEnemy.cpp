/*
 * Drives a tank whose hull and turret turn separately. The state methods steer the hull, chasing
 * the target or backing off when it comes nearer than AttackMinRange, and place the aim point;
 * Update then turns the turret towards that point. Firing depends on the turret's angle but on the
 * hull's distance, so the tank can shoot sideways while it drives.
 */
#include "game/enemies/kinds/TankEnemy.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/props/PropHolder.h"

namespace game {

static const bool kTankEnemyReg = engine::RegisterComponent<TankEnemy>("TankEnemy");

namespace {
const engine::Vec3 kAimLift(0, 0.5f, 0);
}

engine::Transform& TankEnemy::MyTrans() const {
  // Without a turret the hull's own facing serves for the firing angle.
  if (engine::Transform* turret = mPaotaTrans.Get()) return *turret;
  return transform();
}

bool TankEnemy::CanFire() {
  return HaveTarget() && ISearchTarget::CheckAimAngle(&MyTrans(), TargetTrans(), 5) &&
         ISearchTarget::IsTargetInRange(&transform(), TargetTrans(), {AttackMinRange, AttackRange()});
}

void TankEnemy::ReadMinRange() {
  const PropHolder* holder = propHolder.Get();
  // Without a holder the minimum is 0, which switches the backing off out of play.
  AttackMinRange = holder ? holder->GetPropValueF(PropType::AttackMinRange, CurrentLevel(), 0) : 0;
}

void TankEnemy::InitProperty() {
  MovableEnemyBase::InitProperty();
  ReadMinRange();
}

void TankEnemy::UpdateProperty() {
  MovableEnemyBase::UpdateProperty();
  ReadMinRange();
}

void TankEnemy::Awake() {
  if (const engine::Transform* aim = mAimTargetGo.Get()) saveAimTargetPos = aim->localPosition();
  MovableEnemyBase::Awake();
  // The turret starts turning from the pose it was placed in.
  if (const engine::Transform* turret = mPaotaTrans.Get()) mPaotaCurrentRotation = turret->rotation();
}

void TankEnemy::Update() {
  MovableEnemyBase::Update();
  UpdateHitBack();
  // Runs after the base update, so the turret follows this frame's target state.
  UpdateTurret(world().time().deltaTime());
}

void TankEnemy::UpdateTurret(float dt) {
  engine::Transform* turret = mPaotaTrans.Get();
  if (!turret) return;
  if (HaveTarget()) {
    const engine::Transform* aim = mAimTargetGo.Get();
    const engine::Vec3 point = aim ? aim->position() : targetPos;
    const engine::Vec3 from = turret->position();
    const engine::Vec3 flat(point.x - from.x, 0, point.z - from.z);
    // A point directly above or below the turret gives no heading, so the previous target rotation
    // is kept. Height is dropped beforehand, which keeps the turret level.
    if (engine::math::SqrMagnitude(flat) > 1e-10f) mPaotaTargetRotation = engine::math::LookRotation(flat);
    // With paotaRotateSpeed 50 and dt 0.02 the step is 1, or 0.3 while aiming; without a target
    // the branch below allows 10 on the way back to the hull's heading.
    const float speed = paotaRotateSpeed * dt * (IsAiming() ? 0.3f : 1.0f);
    mPaotaCurrentRotation = TurnTowards(mPaotaCurrentRotation, mPaotaTargetRotation, speed);
  } else {
    mPaotaCurrentRotation = TurnTowards(mPaotaCurrentRotation, transform().rotation(), 10 * paotaRotateSpeed * dt);
  }
  // The turret's rotation is kept in its own field and written every frame, so a turning hull does
  // not carry the turret off its aim.
  turret->SetRotation(mPaotaCurrentRotation);
}

void TankEnemy::OnEnterHavingTarget(int /*prev*/) {
  BeginChase(false);
  PlaceAimPoint(targetPos + kAimLift);
}

void TankEnemy::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  SetAniMoveSpeed();
  const bool onMesh = AgentOnMesh();
  if (UpdateTarget() && onMesh) {
    // Backing off waits until the tank has finished aiming. The return skips the lose timer and
    // the hull's turn for this update.
    if (!IsAiming() && glm::length(targetPos - transform().position()) < AttackMinRange) {
      StateMachine.TriggerEvent(kTargetTooClose);
      return;
    }
    HeadFor(targetPos);
    PlaceAimPoint(targetPos + kAimLift);
  }
  CountLoseTime(loseTargetTime, dt);
  if (!onMesh) return;
  // The last argument is false while aiming, so the tank does not give up its target in the middle
  // of a shot.
  GiveUpOrFace(loseTargetTime, 2 * rotateSpeed * dt, false, !IsAiming());
}

void TankEnemy::HeadAway() {
  const engine::Vec3 pos = transform().position();
  // The goal lies AttackMinRange beyond the hull: with a minimum of 6 and the target 5 away, it is
  // 11 from the target.
  HeadFor(pos + engine::math::Normalized(pos - targetPos) * AttackMinRange);
}

void TankEnemy::OnEnterLeavingTarget(int /*prev*/) {
  SetNavMeshPatrol();
  HeadAway();
}

void TankEnemy::OnUpdateLeavingTarget(float dt, float /*timeInState*/) {
  const bool hasTarget = UpdateTarget();
  PlaceAimPoint(targetPos + kAimLift);
  // The loss is handled before the distance test, so no retreat is planned from a target that is
  // gone.
  if (!hasTarget) {
    StateMachine.TriggerEvent(kTargetLost);
    return;
  }
  if (glm::length(targetPos - transform().position()) < AttackMinRange) HeadAway();
  else if (IsNavAgentStop()) StateMachine.TriggerEvent(kTargetFound);
  if (HaveTarget()) TurnToFace(targetPos, 2 * rotateSpeed * dt, false);
}

void TankEnemy::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  ResetAimPoint(saveAimTargetPos);
  // Patrolling tanks leave for Patrol at once; the others walk back to startPos.
  if (patrolStyle == PatrolStyle::RandomWalk || patrolStyle == PatrolStyle::PatrolWithPath) {
    StateMachine.SwitchToState(static_cast<int>(EnemyState::Patrol), true);
    return;
  }
  SetNavMeshPatrol();
  HeadFor(startPos);
}

void TankEnemy::OnEnterControlled(int prev) {
  MovableEnemyBase::OnEnterControlled(prev);
  // With the target cleared, UpdateTurret swings the turret back to the hull's heading.
  SetHaveTarget(false);
}

}  // namespace game
