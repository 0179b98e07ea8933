#pragma once
// A standing prop enemy of role Car: nothing beyond the static family.
#include "game/enemies/StaticEnemyBase.h"

namespace game {

class CarEnemy : public StaticEnemyBase {};

}  // namespace game
