#pragma once
// The bunny girl's body: the melee soldier's, under its own name.
#include "game/combat/bodies/PlayerMeleeSoldier.h"

namespace game {

class PlayerBunnyGirl : public PlayerMeleeSoldier {};

}  // namespace game
