#pragma once
// Marks the ammunition depot's zone in the hub (its two AmmoTriggers call the defence's
// depot handlers), so the depot can be found by type.
#include "engine/core/Component.h"

namespace game {

class MainBaseArmorzone : public engine::Component {};

}  // namespace game
