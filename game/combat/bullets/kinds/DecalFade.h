#pragma once
// Marks a decal template (the can's mark on the floor); it has no behaviour of its own.
#include "engine/core/Component.h"

namespace game {

class DecalFade : public engine::Component {};

}  // namespace game
