#pragma once
// The truck's body: the car's, under its own name.
#include "game/combat/bodies/machines/CarPlayer.h"

namespace game {

class TruckPlayer : public CarPlayer {};

}  // namespace game
