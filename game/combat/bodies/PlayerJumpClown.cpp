/*
 * Searches every frame but turns the body only while it stands; firing asks for reach alone, never
 * for aim.
 */
#include "game/combat/bodies/PlayerJumpClown.h"

#include "game/combat/bodies/BodyFacing.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerJumpClown>("PlayerJumpClown");
}

void PlayerJumpClown::Update() {
  PlayerBase::Update();
  SearchTarget();
  BodyFacing::Step(*this, !IsMoving, false);
}

bool PlayerJumpClown::CanFire() { return BodyFacing::InRange(*this); }

}  // namespace game
