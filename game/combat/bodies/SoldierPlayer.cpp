/*
 * Searches before facing, so the turn and the strafing legs use the target found this frame.
 */
#include "game/combat/bodies/SoldierPlayer.h"

#include "game/combat/bodies/BodyFacing.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<SoldierPlayer>("SoldierPlayer");
}

void SoldierPlayer::Update() {
  PlayerBase::Update();
  SearchTarget();
  BodyFacing::Step(*this, CanFireByReleaseConfig(), true);
}

}  // namespace game
