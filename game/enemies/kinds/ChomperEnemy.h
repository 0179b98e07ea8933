#pragma once
// A standing prop enemy of role Chomper: nothing beyond the static family.
#include "game/enemies/StaticEnemyBase.h"

namespace game {

class ChomperEnemy : public StaticEnemyBase {};

}  // namespace game
