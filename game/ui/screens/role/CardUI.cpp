/*
 * Builds a scrolling column with one block for each listed class except Master, and opens and
 * closes the screen around it. InitUI runs once from Awake and stacks the blocks by the height
 * each one works out for itself. Closing goes through HideUI, which plays the Hide state if it
 * can; OnHideEnd then switches the object off, called by the animation's message or directly.
 */
#include "game/ui/screens/role/CardUI.h"

#include "engine/core/Log.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/RoleClassItem.h"
#include "game/ui/screens/role/UpgradeUI.h"

namespace game {

static const bool kCardUIReg = engine::RegisterComponent<CardUI>("CardUI");

void CardUI::Fields(engine::FieldList<CardUI>& f) {
  f.Field("ScrollContentRectTrans", &CardUI::ScrollContentRectTrans)
      .Field("RoleClassItem", &CardUI::RoleClassItem)
      .Field("backButton", &CardUI::backButton)
      .Field("upgradeUI", &CardUI::upgradeUI);
}

void CardUI::Awake() {
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  RegisterMessage("ShowUI", [this](const engine::MessageArg&) { ShowUI(); });
  InitUI();
}

void CardUI::InitUI() {
  animator = GetComponent<engine::Animator>();
  // Wired before the template check, so the screen can still be closed when no blocks can be
  // built.
  screens::OnClick(backButton, [this] { HideUI(); });
  engine::SceneObject* tpl = RoleClassItem.Get();
  engine::RectTransform* column = ScrollContentRectTrans.Get();
  if (!tpl || !column) {
    engine::Log::Error("CardUI: no class block template or no column");
    return;
  }
  float y = 0;
  for (const RoleClassSO::RoleClassStruct& c : RoleClassSO::Instance().roleList) {
    if (c.RoleClass == RoleClass::Master) continue;
    engine::SceneObject* block = world().Instantiate(*tpl, &column->transform());
    block->SetName(EnumName(c.RoleClass));
    block->SetActive(true);
    // The field RoleClassItem hides the class of the same name inside CardUI, so the type needs
    // its namespace.
    auto* item = block->GetComponent<game::RoleClassItem>();
    if (!item) continue;
    // Positions go down from the top, hence the minus sign. InitByRoleClass also sets itemHeight,
    // so it must run before y grows. Blocks of 4 and 5 roles are 500 and 728 high: they sit at 0
    // and -500, and the column becomes 1228 + 50 = 1278 high.
    item->InitByRoleClass(c.RoleClass, -y);
    item->RefreshUpdate();
    y += item->itemHeight;
  }
  column->SetSizeDelta({column->sizeDelta.x, y + kColumnPadding});
}

void CardUI::OnEnable() { GameData::Instance().FinishGameProcess("Process_FirstOpenAlly"); }

void CardUI::ShowUI() {
  object().SetActive(true);
  // Scrolls the column back to its top on each opening and keeps its horizontal place.
  if (engine::RectTransform* column = ScrollContentRectTrans.Get()) column->SetAnchoredPosition({column->anchoredPosition().x, 0});
}

void CardUI::HideUI() {
  if (!QuindleUtils::CanClick("HideUI", 0.5f)) return;
  engine::Animator* a = animator.Get();
  // OnHideEnd depends on the animation running, so an animator that is missing, disabled or
  // without a Hide state must not be waited for.
  if (a && a->isActiveAndEnabled() && a->HasState("Hide")) a->Play("Hide");
  else OnHideEnd();
}

void CardUI::OnHideEnd() {
  object().SetActive(false);
  GameData::Instance().ClearNewRoleType();
}

}  // namespace game
