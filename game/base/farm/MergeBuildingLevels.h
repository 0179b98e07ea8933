#pragma once
// Answers the hub's question for the farm building's next level from the farm's tuning
// ("Config/MergeResConfig"); the hub scene carries one.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/base/IMergeBuildingLevels.h"

namespace game {

class MergeBuildingLevels : public engine::Component, public IMergeBuildingLevels {
 public:
  MergeBuildingLevelData GetNextBuildingLevelData() override;

  void Awake() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<MergeBuildingLevels>&) {}
};

}  // namespace game
