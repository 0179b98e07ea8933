#pragma once
// The vertical striker's body: the melee soldier's, under its own name.
#include "game/combat/bodies/PlayerMeleeSoldier.h"

namespace game {

class PlayerMeleeVertical : public PlayerMeleeSoldier {};

}  // namespace game
