#pragma once
// The top canvas every scene provides ("Common/CanvasTop"): dialogs, tips and bursts are
// created under it.
#include "engine/core/SceneObject.h"

namespace game {

class CanvasTop {
 public:
  static constexpr const char* kPath = "Common/CanvasTop";
  // The canvas of the loaded scenes, cached per world until it is destroyed; nullptr (with
  // an error once) when the scene has none.
  static engine::SceneObject* Find();
};

}  // namespace game
