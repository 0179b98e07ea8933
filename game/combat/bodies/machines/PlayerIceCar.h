#pragma once
// The ice car's body: the car's, under its own name.
#include "game/combat/bodies/machines/CarPlayer.h"

namespace game {

class PlayerIceCar : public CarPlayer {};

}  // namespace game
