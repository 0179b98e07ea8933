#pragma once
// A parked ice-cream car (role IceCar): a car like any other.
#include "game/enemies/kinds/CarEnemy.h"

namespace game {

class IceCarEnemy : public CarEnemy {};

}  // namespace game
