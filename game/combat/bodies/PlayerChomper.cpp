/*
 * Searches before the facing step, so that turning and the animator use the target found in this
 * frame.
 */
#include "game/combat/bodies/PlayerChomper.h"

#include "game/combat/bodies/BodyFacing.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerChomper>("PlayerChomper");
}

void PlayerChomper::Update() {
  PlayerBase::Update();
  SearchTarget();
  BodyFacing::Step(*this, !IsMoving, false);
}

bool PlayerChomper::CanFire() { return BodyFacing::WideAim(*this); }

}  // namespace game
