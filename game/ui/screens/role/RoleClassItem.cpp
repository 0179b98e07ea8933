/*
 * Runs one class block: it shows level, unlock count, role icons and the next price, and sells
 * that level for coins and diamonds. InitByRoleClass fills the block once, and RefreshUpdate later
 * redraws level, price and buttons from the save. A purchase changes the save without redrawing
 * here; the redraw comes with the EVENT_MASTER_LEVEL_UP event or when the block is enabled again.
 */
#include "game/ui/screens/role/RoleClassItem.h"

#include "engine/core/Log.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/RoleTypeItem.h"

namespace game {

static const bool kRoleClassItemReg = engine::RegisterComponent<RoleClassItem>("RoleClassItem");

void RoleClassItem::Fields(engine::FieldList<RoleClassItem>& f) {
  f.Field("RoleTypeItemGo", &RoleClassItem::RoleTypeItemGo)
      .Field("OneTypeContentTrans", &RoleClassItem::OneTypeContentTrans)
      .Field("RoleClassName", &RoleClassItem::RoleClassName)
      .Field("LevelText", &RoleClassItem::LevelText)
      .Field("UnlockNumberText", &RoleClassItem::UnlockNumberText)
      .Field("diamondText", &RoleClassItem::diamondText)
      .Field("moneyText", &RoleClassItem::moneyText)
      .Field("upgradeBtn", &RoleClassItem::upgradeBtn)
      .Field("notEnoughBtn", &RoleClassItem::notEnoughBtn)
      .Field("bottomRectTrans", &RoleClassItem::bottomRectTrans)
      .Field("LevelUpEffect", &RoleClassItem::LevelUpEffect);
}

bool RoleClassItem::CanPay(int coins, int diamonds) {
  // A negative price would pass the balance comparison below, so it is refused first.
  if (coins < 0 || diamonds < 0) return false;
  GameData& data = GameData::Instance();
  return data.GetResourceByType(ResType::Coin) >= coins && data.GetResourceByType(ResType::Diamond) >= diamonds;
}

void RoleClassItem::Awake() { rectTrans = GetComponent<engine::RectTransform>(); }

// Sets the block up once; later calls are ignored, even with another class or position. The order
// matters: the role list feeds the count, icons and height, the level feeds the price, and the
// price feeds the button state. isInit is set last, so RefreshUpdate does nothing on a half-filled
// block.
void RoleClassItem::InitByRoleClass(RoleClass roleClass, float startPosY) {
  if (isInit) return;
  _roleClass = roleClass;
  _roleClassStruct = RoleClassSO::Instance().GetRoleTypesByClass(roleClass);
  _roleTypesList = _roleClassStruct.RoleTypes;
  screens::SetText(RoleClassName, _roleClassStruct.RoleClassShowName);
  UpdateLevel();
  UpdateUnlockNumber();
  InitRoleTypes();
  UpdatePrice();
  InitButton();
  SetPosY(startPosY);
  isInit = true;
}

void RoleClassItem::UpdateLevel() {
  currentLevel = GameData::Instance().GetRoleLevel(_roleClass);
  screens::SetText(LevelText, "Lv." + std::to_string(currentLevel));
}

void RoleClassItem::UpdateUnlockNumber() {
  unlockNumber = GameData::Instance().GetUnlockRoleCountByRoleClass(_roleClass);
  totalNumber = static_cast<int>(_roleTypesList.size());
  screens::SetText(UnlockNumberText, std::to_string(unlockNumber) + "/" + std::to_string(totalNumber));
  // The color changes to green when the counts match, for example at 5/5; at 3/5 the text keeps
  // the color it had.
  if (unlockNumber == totalNumber) screens::SetColor(UnlockNumberText, engine::Color(0, 1, 0, 1));
}

void RoleClassItem::InitRoleTypes() {
  engine::SceneObject* tpl = RoleTypeItemGo.Get();
  engine::Transform* parent = OneTypeContentTrans.Get();
  if (!tpl || !parent) {
    engine::Log::Error("RoleClassItem {}: no icon template or icon parent", EnumName(_roleClass));
    return;
  }
  for (RoleType type : _roleTypesList) {
    engine::SceneObject* icon = world().Instantiate(*tpl, parent);
    icon->SetName(EnumName(type));
    icon->SetActive(true);
    if (auto* item = icon->GetComponent<RoleTypeItem>()) item->InitRoleTypeItem(type);
  }
}

void RoleClassItem::UpdatePrice() {
  // Prices are for the level to be bought, so a block at level 3 asks for the price of level 4.
  coinNumber = _roleClassStruct.GetUpgradeRes(ResType::Coin, currentLevel + 1);
  diamondNumber = _roleClassStruct.GetUpgradeRes(ResType::Diamond, currentLevel + 1);
  screens::SetText(moneyText, std::to_string(coinNumber));
  screens::SetText(diamondText, std::to_string(diamondNumber));
}

void RoleClassItem::InitButton() {
  screens::OnClick(upgradeBtn, [this] { OnBtnClick(); });
  // Both buttons share one handler: a click on the not-enough button reaches the checks in
  // OnBtnClick and gets a tip as its answer.
  screens::OnClick(notEnoughBtn, [this] { OnBtnClick(); });
  UpdateButtonStatus();
}

void RoleClassItem::UpdateButtonStatus() {
  auto show = [](const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.Get()) button->object().SetActive(on);
  };
  // At the top level neither button is shown, although UpdatePrice has still worked out a price
  // for the level above. Below it, exactly one of the two is on.
  if (currentLevel >= GameConfig::Instance().maxLevel) {
    show(upgradeBtn, false);
    show(notEnoughBtn, false);
    return;
  }
  const bool can = CanPay(coinNumber, diamondNumber);
  show(upgradeBtn, can);
  show(notEnoughBtn, !can);
}

void RoleClassItem::SetPosY(float y) {
  itemHeight = GetItemHeight();
  // A block laid out right after it was copied may not have run its creation yet.
  if (!rectTrans.Get()) rectTrans = GetComponent<engine::RectTransform>();
  if (engine::RectTransform* rt = rectTrans.Get()) {
    rt->SetSizeDelta({rt->sizeDelta.x, itemHeight});
    rt->SetAnchoredPosition({rt->anchoredPosition().x, y});
  }
  // The bar is placed from the block's top, so it has to move with the height: a 500 high block
  // puts it at -378, a 728 high one at -606.
  if (engine::RectTransform* bar = bottomRectTrans.Get())
    bar->SetAnchoredPosition({bar->anchoredPosition().x, -(itemHeight - kBottomBarInset)});
}

float RoleClassItem::GetItemHeight() const {
  // The size is made signed before 1 is subtracted; an unsigned 0 - 1 would wrap to a huge row
  // count. With the default heights, 4 roles give 500, 5 give 728 and 9 give 956.
  const int n = static_cast<int>(_roleTypesList.size());
  // Four icons a row; integer division toward zero, so an empty class keeps one row.
  return baseHeight + oneRowHeight * static_cast<float>((n - 1) / 4);
}

void RoleClassItem::OnEnable() {
  EventManager::StartListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &RoleClassItem::OnRoleClassLevelUp));
  // Level-up events are missed while the block is disabled, so it catches up here. Before
  // InitByRoleClass has finished, this call has no effect.
  RefreshUpdate();
}

void RoleClassItem::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &RoleClassItem::OnRoleClassLevelUp));
}

// The class is ignored on purpose of the shared balance: coins spent on one class can make another
// unaffordable, so this block refreshes whichever class rose.
void RoleClassItem::OnRoleClassLevelUp(RoleClass) { RefreshUpdate(); }

void RoleClassItem::RefreshUpdate() {
  if (!isInit) return;
  UpdateLevel();
  UpdatePrice();
  UpdateButtonStatus();
}

void RoleClassItem::OnBtnClick() {
  // The key is the same text in each block, unlike the property buttons, which use one key per
  // property.
  if (!QuindleUtils::CanClick("Buy", 0.5f)) return;
  if (currentLevel >= GameConfig::Instance().maxLevel) return;
  // CanPay would refuse a negative price too, but checking it first allows the error to be logged
  // with the level and both amounts. The player sees the same tip as for a low balance, and
  // nothing is spent.
  if (coinNumber < 0 || diamondNumber < 0) {
    engine::Log::Error("RoleClassItem {}: the price of level {} is below 0 ({} coins, {} diamonds); not for sale",
                       EnumName(_roleClass), currentLevel + 1, coinNumber, diamondNumber);
    FlyTipPanel::ShowFlyTip("Need More Money!");
    return;
  }
  // The balances are read again at the click, since the button state dates from the last refresh
  // and this block does not listen for resource changes.
  if (!CanPay(coinNumber, diamondNumber)) {
    FlyTipPanel::ShowFlyTip("Need More Money!");
    return;
  }
  GameData& data = GameData::Instance();
  // Both payments come after the checks on both balances, so a shortage of diamonds cannot leave
  // the coins already spent.
  data.UseResourceByType(ResType::Coin, coinNumber);
  data.UseResourceByType(ResType::Diamond, diamondNumber);
  data.SetRoleLevel(_roleClass, currentLevel + 1);
  data.FinishGameProcess("Process_FinishLevelUpAlly");
  screens::SetOn(LevelUpEffect, true);
  data.FinishGameProcess("Process_FirstUpdateAlly");
}

}  // namespace game
