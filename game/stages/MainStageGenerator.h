#pragma once
// The root of the scene "MainStage": on its first frame the game waits in Prepare and the
// main stage of the saved level is built under this object.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class MainStageGenerator : public engine::Component {
 public:
  bool DebugStage = false;

  void Start() override;

  static void Fields(engine::FieldList<MainStageGenerator>& f) { f.Field("DebugStage", &MainStageGenerator::DebugStage); }
};

}  // namespace game
