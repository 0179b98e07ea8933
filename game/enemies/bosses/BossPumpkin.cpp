/*
 * Alternates walks and attacks, with the attack type chosen by a counter and not by the player's
 * distance. OnEnterMoving draws a band and a distance, OnUpdateMoving keeps steering to a point at
 * that distance from the moving player, and OnUpdateAttack stops the particle effect when the
 * attack's time is up. normalAttackNumber outlives the state, which is what carries the rhythm
 * from one attack to the next.
 */
#include "game/enemies/bosses/BossPumpkin.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

static const bool kBossPumpkinReg = engine::RegisterComponent<BossPumpkin>("BossPumpkin");

void BossPumpkin::Fields(engine::FieldList<BossPumpkin>& f) {
  BossBase::Fields(f);
  f.Field("normalAttackEffect", &BossPumpkin::normalAttackEffect)
      .Field("superAttackEffect", &BossPumpkin::superAttackEffect)
      .Field("MaxNormalAttackCount", &BossPumpkin::MaxNormalAttackCount);
}

void BossPumpkin::OnEnterIdle(int) { EnterIdleWait({}); }
void BossPumpkin::OnUpdateIdle(float, float t) { UpdateIdleWait(t, 2.5f); }

// Every band walks as the Near band does, on the ground, towards the target of the last walk
// until the first update renews it.
void BossPumpkin::OnEnterMoving(int) {
  // Both bounds can be drawn, so this picks one of three bands, wherever the player stands.
  currentDistanceType = static_cast<DistanceType>(QuindleUtils::RandomInt(0, 2));
  distance = GetRandomDistance(currentDistanceType);
  SetNavMeshMove(2);
  AniSetBool(AniMoving, true);
  if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetDestination(_targetPos);
}

void BossPumpkin::OnUpdateMoving(float, float t) {
  SetAniMoveSpeed();
  if (const engine::Transform* body = ControlledTrans()) {
    const engine::Vec3 p = body->position();
    // The player's height is dropped, so the target is worked out on the plane y = 0.
    _targetPos = KeepDistanceTarget(engine::Vec3(p.x, 0, p.z), distance);
    if (engine::NavMeshAgent* agent = NavMesh.Get()) agent->SetDestination(_targetPos);
  }
  // An agent that has not got going may count as stopped, so the first half second never ends the
  // walk. maxWalkTime ends one that cannot arrive.
  if (t > 0.5f && (IsNavAgentStop() || t > maxWalkTime)) SetNextState();
}

void BossPumpkin::OnExitMoving(int) {
  ExitBandWalk();
  engine::Log::Info("Leave Moving");
}

void BossPumpkin::OnEnterAttack(int) {
  // With the default of 3 the counter runs 0, 1, 2 through normal attacks, then 3 brings the super
  // attack and the reset. A maximum of 0 makes every attack a super one.
  if (normalAttackNumber < MaxNormalAttackCount) {
    ++normalAttackNumber;
    _attackType = AttackType::NormalAttack;
    if (normalAttackEffect) normalAttackEffect->Play();
    AniTrigger(AniNormalAttack);
  } else {
    _attackType = AttackType::SuperAttack;
    AniTrigger(AniSuperAttack);
    normalAttackNumber = 0;
    if (superAttackEffect) superAttackEffect->Play();
  }
}

void BossPumpkin::OnUpdateAttack(float, float t) {
  if (_attackType == AttackType::NormalAttack) {
    RotateToTarget();
    if (t >= 1) {
      if (normalAttackEffect) normalAttackEffect->Stop();
      SetNextState();
    }
  } else if (_attackType == AttackType::SuperAttack) {
    // There is no turning here: the super attack keeps the heading it started with, so the player
    // can step aside.
    if (t >= 1.5f) {
      if (superAttackEffect) superAttackEffect->Stop();
      SetNextState();
    }
  }
}

}  // namespace game
