#pragma once
// A standing enemy of the Race mode: unlike the static props it can be targeted, counts as a
// kill, takes hits of every type and keeps its search style; like them it only stands.
#include "game/enemies/EnemyBase.h"

namespace game {

class RaceEnemy : public EnemyBase {};

}  // namespace game
