#pragma once
// Turns its object about its own up axis at `degreesPerSecond` (scaled time): the moving
// points of a formation.
#include "engine/core/FieldRegistry.h"

namespace game {

class SpinMotion : public engine::Component {
 public:
  float degreesPerSecond = 90;

  void Update() override;

  static void Fields(engine::FieldList<SpinMotion>& f) { f.Field("degreesPerSecond", &SpinMotion::degreesPerSecond); }
};

}  // namespace game
