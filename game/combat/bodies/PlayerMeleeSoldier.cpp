/*
 * Refreshes the target each frame after the base step, then turns the body toward it if the
 * release-attack setting allows, so facing uses the target just found.
 */
#include "game/combat/bodies/PlayerMeleeSoldier.h"

#include "game/combat/bodies/BodyFacing.h"
#include "game/combat/bodies/PlayerBunnyGirl.h"
#include "game/combat/bodies/PlayerMeleeClown.h"
#include "game/combat/bodies/PlayerMeleeVertical.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<PlayerMeleeSoldier>("PlayerMeleeSoldier");
// The clown and the vertical striker add no code to the soldier's, so they are registered beside
// it.
const bool kRegClown = engine::RegisterComponent<PlayerMeleeClown>("PlayerMeleeClown");
const bool kRegVertical = engine::RegisterComponent<PlayerMeleeVertical>("PlayerMeleeVertical");
const bool kRegBunny = engine::RegisterComponent<PlayerBunnyGirl>("PlayerBunnyGirl");
}  // namespace

void PlayerMeleeSoldier::Update() {
  PlayerBase::Update();
  SearchTarget();
  BodyFacing::Step(*this, CanFireByReleaseConfig(), false);
}

bool PlayerMeleeSoldier::CanFire() { return BodyFacing::WideAim(*this); }

}  // namespace game
