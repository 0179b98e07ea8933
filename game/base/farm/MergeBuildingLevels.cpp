/*
 * Occupies the IMergeBuildingLevels slot from Awake to OnDestroy and answers by copying three
 * fields of the next upgrade row, so users of the interface need not know MergeResCreateSO.
 */
#include "game/base/farm/MergeBuildingLevels.h"

#include "game/data/config/MergeResCreateSO.h"

namespace game {

static const bool kMergeBuildingLevelsReg = engine::RegisterComponent<MergeBuildingLevels>("MergeBuildingLevels");

void MergeBuildingLevels::Awake() { SeamSlot<IMergeBuildingLevels>::Register(this); }

void MergeBuildingLevels::OnDestroy() { SeamSlot<IMergeBuildingLevels>::Unregister(this); }

MergeBuildingLevelData MergeBuildingLevels::GetNextBuildingLevelData() {
  const MergeResCreateSO::MergeBuildingUpgrade next = MergeResCreateSO::Instance().GetNextBuildingLevelData();
  return MergeBuildingLevelData{next.buildLevel, next.needMergeLevel, next.needCard};
}

}  // namespace game
