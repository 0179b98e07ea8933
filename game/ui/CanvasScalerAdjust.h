#pragma once
// Fits a camera-drawn canvas and its orthographic camera to the screen so that at least
// MinWidth x MinHeight canvas units stay visible whatever the screen's shape.
#include "engine/core/FieldRegistry.h"

namespace game {

class CanvasScalerAdjust : public engine::Component {
 public:
  float Scale = 0.01f;
  float MinWidth = 768;
  float MinHeight = 1280;

  void Awake() override { ResetCamera(); }
  void ResetCamera();

  static void Fields(engine::FieldList<CanvasScalerAdjust>& f);
};

}  // namespace game
