/*
 * Switches its own object off at scene start while the saved farm building level is below
 * kFirstBuildingLevel.
 */
#include "game/base/farm/MergeDustbin.h"

#include "engine/core/SceneObject.h"
#include "game/data/save/GameData.h"

namespace game {

static const bool kMergeDustbinReg = engine::RegisterComponent<MergeDustbin>("MergeDustbin");

void MergeDustbin::Start() {
  if (GameData::Instance().GetMergeBuildingLevel() < kFirstBuildingLevel) object().SetActive(false);
}

}  // namespace game
