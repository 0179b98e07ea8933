/*
 * Records the target's position only in frames where Step reports that the body faced it, and
 * measures range against that record.
 */
#include "game/combat/bodies/PlayerRange.h"

#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/bodies/BodyFacing.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerRange>("PlayerRange");
}

void PlayerRange::Update() {
  PlayerBase::Update();
  SearchTarget();
  if (BodyFacing::Step(*this, CanFireByReleaseConfig(), true)) targetPos = TargetTrans()->position();
}

bool PlayerRange::CanFire() {
  if (!HaveTarget() || !TargetTrans() || !CanFireByReleaseConfig()) return false;
  // In a frame where Step returned false, this measures to the last recorded place, not to where
  // the target stands now.
  return IEnemyContainer::AttackRangeCheck(targetPos, transform().position(), AttackRange);
}

}  // namespace game
