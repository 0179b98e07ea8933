#pragma once
// A standing prop enemy of role GarbageCan: nothing beyond the static family.
#include "game/enemies/StaticEnemyBase.h"

namespace game {

class GarbageCanEnemy : public StaticEnemyBase {};

}  // namespace game
