/*
 * Ties a melee enemy to the shared chase-to-strike routine and supplies the test that decides when
 * it may strike.
 */
#include "game/enemies/kinds/EnemyMeleeSoldier.h"

#include "engine/nav/NavMeshAgent.h"
#include "game/combat/actor/IEnemyContainer.h"

namespace game {

static const bool kEnemyMeleeSoldierReg = engine::RegisterComponent<EnemyMeleeSoldier>("EnemyMeleeSoldier");

bool EnemyMeleeSoldier::CanFire() {
  if (!HaveTarget() || !TargetTrans()) return false;
  const engine::NavMeshAgent* agent = NavMesh.Get();
  // The limit is strict, so a speed of exactly 1 still forbids the strike. An enemy without an
  // agent skips this test and counts as standing still.
  if (agent && glm::length(agent->velocity()) >= 1) return false;
  return IEnemyContainer::AttackRangeCheck(transform().position(), targetPos, AttackRange()) &&
         ISearchTarget::CheckAimAngle(&transform(), TargetTrans(), 30);
}

void EnemyMeleeSoldier::OnEnterHavingTarget(int /*prev*/) { BeginChase(true); }

void EnemyMeleeSoldier::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  ChaseToStrike(dt, loseTargetTime);
}

void EnemyMeleeSoldier::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  StrikeLoseTarget();
}

}  // namespace game
