/*
 * Ties a jumping enemy to the shared chase-to-strike routine, adding only its own strike
 * condition, which drops the speed and angle limits.
 */
#include "game/enemies/kinds/EnemyJumpClown.h"

#include "game/combat/actor/IEnemyContainer.h"

namespace game {

static const bool kEnemyJumpClownReg = engine::RegisterComponent<EnemyJumpClown>("EnemyJumpClown");

bool EnemyJumpClown::CanFire() {
  // The target's transform is only tested for being there; the distance is measured to targetPos.
  return HaveTarget() && TargetTrans() && IEnemyContainer::AttackRangeCheck(transform().position(), targetPos, AttackRange());
}

void EnemyJumpClown::OnEnterHavingTarget(int /*prev*/) { BeginChase(true); }

void EnemyJumpClown::OnUpdateHavingTarget(float dt, float /*timeInState*/) {
  ChaseToStrike(dt, loseTargetTime);
}

void EnemyJumpClown::OnEnterLoseTarget(int prev) {
  MovableEnemyBase::OnEnterLoseTarget(prev);
  StrikeLoseTarget();
}

}  // namespace game
