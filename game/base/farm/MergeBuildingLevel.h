#pragma once
// The farm building in the look of its level, on the farm and in the hub: one of five
// models shows (the level's row's `buildSkinNo`). On the farm the shown model's "house"
// animator plays "Buy" when a slime is bought; in the hub a level-up swaps the model with
// a firework.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

#include <vector>

namespace game {

class MergeBuildingLevel : public engine::Component {
 public:
  static constexpr int kLooks = 5;
  static constexpr std::string_view kFirework = "Effect/Prefabs/Firework";

  std::vector<engine::Ref<engine::SceneObject>> buildingList;  // looks 1..5
  engine::Ref<engine::Text> levelText;
  int currentLevel = 0;
  int currentSkinNo = 0;

  // Listens in the hub: the saved level changed, the look follows.
  void CheckLevelUp();

  void Awake() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<MergeBuildingLevel>& f) {
    f.Field("buildingList", &MergeBuildingLevel::buildingList).Field("levelText", &MergeBuildingLevel::levelText);
  }

 private:
  void ShowLook();
  void ShowLevelText();
  bool listening_ = false;
};

}  // namespace game
