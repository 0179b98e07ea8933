#pragma once
// What the hub popup needs of the farm's configuration: the farm building's next level, if
// any. Until the farm registers its own, the stand-in answers "no next level", so the
// upgrade button stays hidden.
#include "game/framework/core/SeamSlot.h"

namespace game {

struct MergeBuildingLevelData {
  int buildLevel = 0;  // 0: no next level
  int needMergeLevel = 0;
  int needCard = 0;
};

class IMergeBuildingLevels {
 public:
  virtual ~IMergeBuildingLevels() = default;
  virtual MergeBuildingLevelData GetNextBuildingLevelData() { return {}; }

  static IMergeBuildingLevels& Instance() {
    static IMergeBuildingLevels none;
    return SeamSlot<IMergeBuildingLevels>::GetOr(none);
  }
};

}  // namespace game
