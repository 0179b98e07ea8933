/*
 * Fills a role's property sheet. UpdateUI is the entry: it activates the sheet, makes sure the
 * buttons are bound, reads the role's level and passes it to the property rows, the level text
 * and, with the role, to the preview. Closing only deactivates the object; OnDisable then hides
 * the preview. FillPropRows is a free function that takes its rows and a caller name for the log,
 * so it does not depend on this sheet.
 */
#include "game/ui/screens/role/UpgradeUI.h"

#include "engine/core/Log.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/props/PropCollect.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/props/PropItem.h"
#include "game/ui/screens/role/UIModelControl.h"

namespace game {

static const bool kUpgradeUIReg = engine::RegisterComponent<UpgradeUI>("UpgradeUI");

void UpgradeUI::Fields(engine::FieldList<UpgradeUI>& f) {
  f.Field("PropItems", &UpgradeUI::PropItems)
      .Field("BackButton", &UpgradeUI::BackButton)
      .Field("CloseButton", &UpgradeUI::CloseButton)
      .Field("leftArrowButton", &UpgradeUI::leftArrowButton)
      .Field("rightArrowButton", &UpgradeUI::rightArrowButton)
      .Field("modelName", &UpgradeUI::modelName)
      .Field("levelText", &UpgradeUI::levelText)
      .Field("UIModelControl", &UpgradeUI::UIModelControl);
}

void FillPropRows(const std::vector<engine::Ref<PropItem>>& rows, RoleType roleType, int level, bool withAni, const char* who) {
  // Rows left from an earlier role must go: after a role with five properties, one with three
  // would otherwise still show the old fourth and fifth.
  for (const auto& row : rows)
    if (PropItem* r = row.Get()) r->object().SetActive(false);
  const std::vector<PropCollect::PropStruct> props = PropCollect::Instance().GetPlayerPropList(roleType);
  // With six properties and four rows, the first four are shown and the log names both counts.
  if (props.size() > rows.size())
    engine::Log::Error("{}: {} has {} properties but the sheet has {} rows; the rest are not shown", who, EnumName(roleType),
                       props.size(), rows.size());
  // Both limits are needed, as either list may be the shorter. An empty row reference is skipped
  // together with its property; the later ones do not move up.
  for (size_t i = 0; i < props.size() && i < rows.size(); ++i)
    if (PropItem* r = rows[i].Get()) r->InitByProp(props[i].PropBase, level, withAni);
}

void UpgradeUI::Awake() { InitUpgradeUI(); }

// Reached from Awake and from UpdateUI, whichever comes first; isInit keeps the click handlers
// from being bound twice.
void UpgradeUI::InitUpgradeUI() {
  if (isInit) return;
  isInit = true;
  screens::OnClick(BackButton, [this] { OnCloseClick(); });
  screens::OnClick(CloseButton, [this] { OnCloseClick(); });
  screens::OnClick(leftArrowButton, [this] { OnLeftArrowClick(); });
  screens::OnClick(rightArrowButton, [this] { OnRightArrowClick(); });
}

void UpgradeUI::UpdateUI(RoleType roleType) {
  object().SetActive(true);
  InitUpgradeUI();
  const int level = GameData::Instance().GetRoleLevel(roleType);
  FillPropRows(PropItems, roleType, level, false, "UpgradeUI");
  screens::SetText(modelName, RoleTypeSO::Instance().GetShowName(roleType));
  screens::SetText(levelText, "Lv." + std::to_string(level));
  // The member UIModelControl hides the class of the same name inside this class, hence the
  // `game::` in front of the type.
  if (game::UIModelControl* preview = UIModelControl.Get()) preview->ShowModel(roleType, false);
}

void UpgradeUI::OnCloseClick() { object().SetActive(false); }

// OnCloseClick leaves the preview to this hook, so the sheet also takes its preview along when
// something else disables it.
void UpgradeUI::OnDisable() {
  if (game::UIModelControl* preview = UIModelControl.Get()) preview->Hide();
}

void UpgradeUI::TestRole() { UpdateUI(static_cast<RoleType>(QuindleUtils::RandomInt(0, 30))); }

}  // namespace game
