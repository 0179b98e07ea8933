#pragma once
// A standing prop enemy of role Truck: nothing beyond the static family.
#include "game/enemies/StaticEnemyBase.h"

namespace game {

class TruckEnemy : public StaticEnemyBase {};

}  // namespace game
