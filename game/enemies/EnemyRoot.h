#pragma once
// Marks the root object of an enemy template (its spawn wrapper): an enemy's death destroys
// the nearest object carrying it, so the wrapper, its bar and its effects go with the enemy.
#include "engine/core/Component.h"

namespace game {

class EnemyRoot : public engine::Component {};

}  // namespace game
