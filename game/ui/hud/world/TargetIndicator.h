#pragma once
// Marks an enemy the screen-edge arrows point at while it is active: a child of the enemy,
// shown when the enemy is activated. The heads-up display draws the arrows.
#include "engine/core/Component.h"

namespace game {

class TargetIndicator : public engine::Component {};

}  // namespace game
