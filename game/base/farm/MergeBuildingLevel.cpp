/*
 * Shows one building model out of a list, picked by the skin number of the saved level's row.
 * Awake sets the look and then does what the scene's name calls for: in "MergeScene" it hands an
 * animator to MergeControl, in "Mainbase" it listens for level-ups until OnDestroy.
 */
#include "game/base/farm/MergeBuildingLevel.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/base/farm/MergeControl.h"
#include "game/data/config/MergeResCreateSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"

#include <string>

namespace game {

static const bool kMergeBuildingLevelReg = engine::RegisterComponent<MergeBuildingLevel>("MergeBuildingLevel");

void MergeBuildingLevel::Awake() {
  currentLevel = GameData::Instance().GetMergeBuildingLevel();
  currentSkinNo = MergeResCreateSO::Instance().GetBuildingLevelData(currentLevel).buildSkinNo;
  ShowLook();
  const std::string scene = object().scene() ? object().scene()->name() : std::string();
  // Skin numbers start at 1 and list positions at 0, so skin 3 reads buildingList[2]; the range
  // test keeps 0 or a number past the list from indexing outside it.
  if (scene == "MergeScene" && currentSkinNo >= 1 && currentSkinNo <= static_cast<int>(buildingList.size())) {
    engine::SceneObject* look = buildingList[static_cast<size_t>(currentSkinNo - 1)].Get();
    engine::SceneObject* house = look ? QuindleUtils::FindGameObjectByNameInAllChildren(&look->transform(), "house") : nullptr;
    engine::Animator* animator = house ? house->GetComponent<engine::Animator>() : nullptr;
    MergeControl* farm = GetComponentInParent<MergeControl>(true);
    // The parent search comes first, and the world-wide search serves a building placed outside
    // the farm's hierarchy.
    if (!farm) farm = MergeControl::Find();
    if (farm && animator) farm->BuyNewSlimeAnimator = animator;
  }
  if (scene == "Mainbase") {
    EventManager::StartListening(EventNames::EVENT_BUILDING_LEVELUP, Callback<>(this, &MergeBuildingLevel::CheckLevelUp));
    listening_ = true;
  }
  ShowLevelText();
}

void MergeBuildingLevel::OnDestroy() {
  // Removes the same object and method pair that Awake added, and only if it was added.
  if (listening_) EventManager::StopListening(EventNames::EVENT_BUILDING_LEVELUP, Callback<>(this, &MergeBuildingLevel::CheckLevelUp));
  listening_ = false;
}

void MergeBuildingLevel::ShowLook() {
  for (size_t i = 0; i < buildingList.size() && i < static_cast<size_t>(kLooks); ++i)
    if (engine::SceneObject* look = buildingList[i].Get()) look->SetActive(currentSkinNo == static_cast<int>(i) + 1);
}

void MergeBuildingLevel::ShowLevelText() {
  if (engine::Text* t = levelText.Get()) t->SetText("Lv." + std::to_string(currentLevel));
}

void MergeBuildingLevel::CheckLevelUp() {
  const int level = GameData::Instance().GetMergeBuildingLevel();
  // An event that leaves the level unchanged stops here, so no firework appears without a new
  // level.
  if (level == currentLevel) return;
  currentLevel = level;
  currentSkinNo = MergeResCreateSO::Instance().GetBuildingLevelData(level).buildSkinNo;
  ShowLook();
  QuindleUtils::InstantiatePrefab(kFirework, &transform());
  ShowLevelText();
}

}  // namespace game
