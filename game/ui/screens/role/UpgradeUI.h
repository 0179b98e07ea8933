#pragma once
// The property sheet of one role type, opened from its icon on the ally screen: its
// properties at its class's level with the gains of the next level, its name, level and
// model.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

#include <vector>

namespace game {

class PropItem;
class UIModelControl;

class UpgradeUI : public engine::Component {
 public:
  std::vector<engine::Ref<PropItem>> PropItems;
  engine::Ref<engine::Button> BackButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<engine::Button> leftArrowButton;
  engine::Ref<engine::Button> rightArrowButton;
  engine::Ref<engine::Text> modelName;
  engine::Ref<engine::Text> levelText;
  engine::Ref<game::UIModelControl> UIModelControl;
  bool isInit = false;

  void InitUpgradeUI();
  void UpdateUI(RoleType roleType);
  void OnCloseClick();
  void OnLeftArrowClick() {}
  void OnRightArrowClick() {}
  // Developer aid: a random role type.
  void TestRole();

  void Awake() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<UpgradeUI>& f);
};

// Fills `rows` with the properties of `roleType` at `level`: every row hidden first, then row
// i with property i; more properties than rows are logged and left out.
void FillPropRows(const std::vector<engine::Ref<PropItem>>& rows, RoleType roleType, int level, bool withAni, const char* who);

}  // namespace game
