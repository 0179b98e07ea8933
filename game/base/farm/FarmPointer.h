#pragma once
// What the farm's pop-ups ask of the finger: whether the primary pointer went down in this
// frame somewhere that is not an interface element (a press on the ground closes them).
#include "engine/core/World.h"

namespace game {

class FarmPointer {
 public:
  static bool PressedOffInterface(engine::World& world);
};

}  // namespace game
