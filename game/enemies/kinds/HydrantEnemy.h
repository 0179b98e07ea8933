#pragma once
// A standing prop enemy of role Hydrant: nothing beyond the static family.
#include "game/enemies/StaticEnemyBase.h"

namespace game {

class HydrantEnemy : public StaticEnemyBase {};

}  // namespace game
