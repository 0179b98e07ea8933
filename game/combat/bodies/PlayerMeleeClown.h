#pragma once
// The clown's body: the melee soldier's, under its own name.
#include "game/combat/bodies/PlayerMeleeSoldier.h"

namespace game {

class PlayerMeleeClown : public PlayerMeleeSoldier {};

}  // namespace game
