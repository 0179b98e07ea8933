#pragma once
// A standing prop enemy of role VendMachine: nothing beyond the static family.
#include "game/enemies/StaticEnemyBase.h"

namespace game {

class VendMachineEnemy : public StaticEnemyBase {};

}  // namespace game
