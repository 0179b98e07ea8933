#pragma once
// The common base of heads-up displays.
#include "engine/core/Component.h"

namespace game {

class HudBase : public engine::Component {};

}  // namespace game
