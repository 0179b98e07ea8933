/*
 * Builds the shop list and keeps one role chosen. Awake creates an entry for each special role and
 * the locked places behind them; OnEnable then picks a role to start with. ChooseItem is the one
 * path for a choice, from OnEnable or from an entry's click, and updates the entries, the texts
 * and the preview together. HideUI plays "Hide" if it can, and OnHideEnd does the actual closing.
 */
#include "game/ui/screens/shop/ShopUI.h"

#include "engine/core/Log.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/UIModelControl.h"
#include "game/ui/screens/shop/ShopRoleItem.h"

namespace game {

static const bool kShopUIReg = engine::RegisterComponent<ShopUI>("ShopUI");

void ShopUI::Fields(engine::FieldList<ShopUI>& f) {
  f.Field("shopRoleItem", &ShopUI::shopRoleItem)
      .Field("lockedRoleItem", &ShopUI::lockedRoleItem)
      .Field("backButton", &ShopUI::backButton)
      .Field("ScrollContentRectTrans", &ShopUI::ScrollContentRectTrans)
      .Field("chooseItemName", &ShopUI::chooseItemName)
      .Field("chooseItemDesc", &ShopUI::chooseItemDesc)
      .Field("mModelIconGo", &ShopUI::mModelIconGo)
      .Field("_uiModelControl", &ShopUI::_uiModelControl);
}

void ShopUI::Awake() {
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  RegisterMessage("ShowUI", [this](const engine::MessageArg&) { ShowUI(); });
  InitUI();
}

void ShopUI::InitUI() {
  animator = GetComponent<engine::Animator>();
  // Bound before the templates are checked, so a shop that cannot build its list can still be
  // closed.
  screens::OnClick(backButton, [this] { HideUI(); });
  engine::RectTransform* list = ScrollContentRectTrans.Get();
  engine::SceneObject* entryTpl = shopRoleItem.Get();
  engine::SceneObject* lockedTpl = lockedRoleItem.Get();
  if (!list || !entryTpl || !lockedTpl) {
    engine::Log::Error("ShopUI: no list, entry template or placeholder template");
    return;
  }
  for (const RoleTypeSO::RoleInfo& info : RoleTypeSO::Instance().GetAllSpecialRoleInfos()) {
    engine::SceneObject* entry = world().Instantiate(*entryTpl, &list->transform());
    entry->SetName(EnumName(info.roleType));
    entry->SetActive(true);
    auto* item = entry->GetComponent<ShopRoleItem>();
    // An entry made without the component stays in the list on screen but is not tracked, so it is
    // never chosen or refreshed.
    if (!item) continue;
    item->InitByRoleType(info.roleType, this);
    // The entries are kept in configuration order, which OnEnable relies on for its pick.
    shopRoleItems.emplace_back(item);
  }
  for (int i = 0; i < kPlaceholders; ++i) {
    engine::SceneObject* locked = world().Instantiate(*lockedTpl, &list->transform());
    // Names count from 1: "Locked1" to "Locked3".
    locked->SetName("Locked" + std::to_string(i + 1));
    locked->SetActive(true);
  }
}

// Starts on the first role still to be bought: with the first entry owned and the next two locked,
// the second is chosen. When all are owned the first entry is taken, and an empty list chooses
// nothing.
void ShopUI::OnEnable() {
  const RoleTypeSO& roles = RoleTypeSO::Instance();
  ShopRoleItem* pick = nullptr;
  for (const auto& ref : shopRoleItems)
    if (ShopRoleItem* item = ref.Get(); item && !roles.IsRoleUnlock(item->RoleType)) {
      pick = item;
      break;
    }
  if (!pick && !shopRoleItems.empty()) pick = shopRoleItems.front().Get();
  if (pick) ChooseItem(pick->RoleType);
}

void ShopUI::ShowUI() {
  object().SetActive(true);
  // Puts the list back to its top on each opening; only y is reset, x keeps its value.
  if (engine::RectTransform* list = ScrollContentRectTrans.Get()) list->SetAnchoredPosition({list->anchoredPosition().x, kListTop});
}

void ShopUI::HideUI() {
  if (!QuindleUtils::CanClick("HideUI", 0.5f)) return;
  engine::Animator* a = animator.Get();
  // The state is checked too, since playing a "Hide" that does not exist would leave nothing to
  // end the closing.
  if (a && a->isActiveAndEnabled() && a->HasState("Hide")) a->Play("Hide");
  else OnHideEnd();
}

void ShopUI::OnHideEnd() {
  object().SetActive(false);
  // The new-role marks are cleared on closing, so they are still there during the visit.
  GameData::Instance().ClearNewRoleType();
  if (UIModelControl* preview = _uiModelControl.Get()) preview->Hide();
}

void ShopUI::ChooseItem(RoleType roleType) {
  // Entries other than the chosen one are told as well, which is how the previous choice loses its
  // frame and buy button.
  for (const auto& ref : shopRoleItems)
    if (ShopRoleItem* item = ref.Get()) item->RefreshSelected(roleType);
  const std::string name = EnumName(roleType);
  // The enum name is the key for both texts, so a role needs a "RoleName:" and a "RoleDesc:" entry
  // under it.
  screens::SetText(chooseItemName, screens::Tr("RoleName:" + name));
  screens::SetText(chooseItemDesc, screens::Tr("RoleDesc:" + name));
  if (UIModelControl* preview = _uiModelControl.Get()) preview->ShowModel(roleType, false);
}

}  // namespace game
