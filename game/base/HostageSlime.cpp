/*
 * Gives a slime its level, shows the matching model and hands that level to the player when it is
 * picked up. The touch handling in HostageBase ends in SaveToPocket, which destroys the object.
 */
#include "game/base/HostageSlime.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/ResFlyTip.h"

#include <algorithm>

namespace game {

static const bool kHostageSlimeReg = engine::RegisterComponent<HostageSlime>("HostageSlime");

void HostageSlime::Fields(engine::FieldList<HostageSlime>& f) {
  HostageBase::Fields(f);
  f.Field("levelList", &HostageSlime::levelList).Field("SlimeLevel", &HostageSlime::SlimeLevel);
}

void HostageSlime::Awake() {
  // The base must run first: it finds the collider and hides the bubble canvas.
  HostageBase::Awake();
  if (world().scenes().activeSceneName() == "MainStage") {
    // A captive's level grows with the farm building: any level from 1 to the building's.
    const int top = std::max(1, GameData::Instance().GetMergeBuildingLevel());
    // The max above keeps the range valid: building level 0 still gives level 1, and level 3 gives
    // 1 to 3.
    SlimeLevel = QuindleUtils::RandomInt(0, top - 1) + 1;
  }
  SetSlimeLevel(SlimeLevel);
}

void HostageSlime::SetSlimeLevel(int level) {
  SlimeLevel = level;
  if (levelList.empty()) return;
  const int count = static_cast<int>(levelList.size());
  int shown = level - 1;
  if (shown < 0 || shown >= count) {
    if (!loggedLevel_) engine::Log::Error("{}: no model for slime level {}", object().name(), level);
    loggedLevel_ = true;
    // Only the model index is clamped. Level 5 with three models shows index 2, yet SlimeLevel
    // stays 5 and is what SaveToPocket records.
    shown = std::clamp(shown, 0, count - 1);
  }
  for (int i = 0; i < count; ++i)
    if (engine::SceneObject* model = levelList[static_cast<size_t>(i)].Get()) model->SetActive(i == shown);
}

void HostageSlime::SaveToPocket() {
  if (PlayerContainer* pc = PlayerContainer::Instance()) pc->AddSavedHostageSlime(SlimeLevel);
  ResFlyTip::AddCollectSlime();
  world().Destroy(&object());
}

}  // namespace game
