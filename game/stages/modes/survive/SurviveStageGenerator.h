#pragma once
// The driver of the Survive scene, on its root: before the first frame it builds the arena
// of today's level below itself; the run then waits in Prepare for the first drag.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class SurviveStageGenerator : public engine::Component {
 public:
  bool DebugStage = false;
  int debugStageNo = 1;

  // A content check: logs "<key> <path><prefab>is null" for every row whose stage object does
  // not load, and answers how many those are.
  int TestStage();

  void Start() override;

  static void Fields(engine::FieldList<SurviveStageGenerator>& f) {
    f.Field("DebugStage", &SurviveStageGenerator::DebugStage).Field("debugStageNo", &SurviveStageGenerator::debugStageNo);
  }
};

}  // namespace game
