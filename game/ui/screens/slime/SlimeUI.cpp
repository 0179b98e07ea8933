/*
 * Runs the upgrade screen of one role: it shows the level, price and properties, takes payment and
 * applies the new level. Payment and level are separate steps. OnBtnClick spends the resources and
 * stores the level in pendingLevel_, the "UpdateEvent" message of the animation applies it through
 * ApplyPendingLevel, and the level-up event redraws the screen in UpdateRoleClass. Leaving the
 * screen in between also applies the pending level, so a paid level is not dropped. A
 * first-purchase lesson runs alongside, with hints before the purchase and a back finger after it.
 */
#include "game/ui/screens/slime/SlimeUI.h"

#include "engine/core/Log.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/props/PropItem.h"
#include "game/ui/screens/role/RoleShowOnly.h"
#include "game/ui/screens/role/RoleClassItem.h"
#include "game/ui/screens/role/UpgradeUI.h"

namespace game {

static const bool kSlimeUIReg = engine::RegisterComponent<SlimeUI>("SlimeUI");

void SlimeUI::Fields(engine::FieldList<SlimeUI>& f) {
  f.Field("PropItems", &SlimeUI::PropItems)
      .Field("CurrentLevelText", &SlimeUI::CurrentLevelText)
      .Field("NextLevelText", &SlimeUI::NextLevelText)
      .Field("backButton", &SlimeUI::backButton)
      .Field("RoleShowOnly", &SlimeUI::RoleShowOnly)
      .Field("mUpgradeEffectGo", &SlimeUI::mUpgradeEffectGo)
      .Field("learningGoList", &SlimeUI::learningGoList)
      .Field("backFingerGo", &SlimeUI::backFingerGo)
      .Field("diamondText", &SlimeUI::diamondText)
      .Field("moneyText", &SlimeUI::moneyText)
      .Field("upgradeBtn", &SlimeUI::upgradeBtn)
      .Field("notEnoughBtn", &SlimeUI::notEnoughBtn)
      .Field("UpdateGo", &SlimeUI::UpdateGo);
}

void SlimeUI::Awake() {
  animator = GetComponent<engine::Animator>();
  RegisterMessage("UpdateEvent", [this](const engine::MessageArg&) { UpdateEvent(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
}

void SlimeUI::Start() {
  // The order matters: the price needs the level and the role's data, and the button state set in
  // InitButton needs the price and maxLevel.
  currentLevel = GameData::Instance().GetRoleLevel(_roleType);
  maxLevel = GameConfig::Instance().maxLevel;
  _roleClassStruct = RoleClassSO::Instance().GetRoleTypesByClass(_roleClass);
  UpdatePrice();
  UpdateProp(false);
  InitButton();
  screens::OnClick(backButton, [this] { HideUI(); });
  // From now on OnEnable may refresh the screen; before this, the role data that prices come from
  // is not loaded.
  isInit = true;
}

// Prices belong to the next level: at level 4 it looks up the cost of 5 and shows "Lv.4" and
// "Lv.5". currentLevel must be up to date before the call.
void SlimeUI::UpdatePrice() {
  coinNumber = _roleClassStruct.GetUpgradeRes(ResType::Coin, currentLevel + 1);
  diamondNumber = _roleClassStruct.GetUpgradeRes(ResType::Diamond, currentLevel + 1);
  screens::SetText(moneyText, std::to_string(coinNumber));
  screens::SetText(diamondText, std::to_string(diamondNumber));
  screens::SetText(CurrentLevelText, "Lv." + std::to_string(currentLevel));
  screens::SetText(NextLevelText, "Lv." + std::to_string(currentLevel + 1));
}

void SlimeUI::UpdateProp(bool withAni) {
  FillPropRows(PropItems, _roleType, GameData::Instance().GetRoleLevel(_roleType), withAni, "SlimeUI");
}

void SlimeUI::InitButton() {
  screens::OnClick(upgradeBtn, [this] { OnBtnClick(); });
  // Both buttons share one handler, which checks the price again and shows the tip when the player
  // cannot pay.
  screens::OnClick(notEnoughBtn, [this] { OnBtnClick(); });
  UpdateButtonStatus();
}

void SlimeUI::UpdateButtonStatus() {
  // At the top level the whole upgrade block is hidden, so the next level's price and label are
  // not offered.
  if (currentLevel >= maxLevel) {
    screens::SetOn(UpdateGo, false);
    return;
  }
  screens::SetOn(UpdateGo, true);
  const bool can = RoleClassItem::CanPay(coinNumber, diamondNumber);
  if (engine::Button* b = upgradeBtn.Get()) b->object().SetActive(can);
  if (engine::Button* b = notEnoughBtn.Get()) b->object().SetActive(!can);
}

void SlimeUI::OnEnable() {
  GameData& data = GameData::Instance();
  // Drops a hint still waiting from an earlier opening, so that at most one is pending.
  hintCall_.Kill();
  if (!data.IsGameProcessFinish("Process_FirstUpdateSlime")) {
    engine::Ref<SlimeUI> self(this);
    hintCall_ = engine::Tween::DelayedCall(kHintSeconds, [self] {
                  SlimeUI* ui = self.Get();
                  // A purchase within the second already finished the lesson.
                  if (!ui || GameData::Instance().IsGameProcessFinish("Process_FirstUpdateSlime")) return;
                  for (const auto& go : ui->learningGoList) screens::SetOn(go, true);
                }).SetTarget(this);
  }
  // -1 means no countdown is running; a finger left from the last visit is hidden too.
  delayShowBackFinger = -1;
  screens::SetOn(backFingerGo, false);
  EventManager::StartListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &SlimeUI::UpdateRoleClass));
  data.FinishGameProcess("Process_FirstOpenSlime");
  // The level may have changed while the screen was disabled and not listening, so it is read
  // again.
  if (isInit) {
    currentLevel = data.GetRoleLevel(_roleType);
    UpdatePrice();
    UpdateProp(false);
    UpdateButtonStatus();
  }
  // Restores the layer that HideUI set to weight 0.
  if (engine::Animator* a = animator.Get()) a->SetLayerWeight(1, 1);
}

void SlimeUI::OnDisable() {
  EventManager::StopListening(EventNames::EVENT_MASTER_LEVEL_UP, Callback<RoleClass>(this, &SlimeUI::UpdateRoleClass));
  // The screen has stopped listening by now, so it does not redraw itself for this level; the next
  // OnEnable reads it from the save.
  ApplyPendingLevel();
}

// Does nothing if OnDisable has already applied the level, since pendingLevel_ is then cleared.
void SlimeUI::OnDestroy() { ApplyPendingLevel(); }

void SlimeUI::Update() {
  // Between frames the value is either above 0 or exactly -1, because a countdown that reaches 0
  // or less is set back to -1 at once. That keeps the exact comparison reliable.
  if (delayShowBackFinger == -1) return;
  delayShowBackFinger -= world().time().deltaTime();
  if (delayShowBackFinger <= 0) {
    delayShowBackFinger = -1;
    screens::SetOn(backFingerGo, true);
  }
}

void SlimeUI::OnBtnClick() {
  // The level paid for is still on its way: a second payment would be lost at the top.
  if (HasPendingLevel()) return;
  if (!QuindleUtils::CanClick("Buy", kBuySeconds)) return;
  if (currentLevel >= maxLevel) return;
  if (coinNumber < 0 || diamondNumber < 0)
    engine::Log::Error("SlimeUI: the price of level {} is below 0 ({} coins, {} diamonds); not for sale", currentLevel + 1,
                       coinNumber, diamondNumber);
  if (!RoleClassItem::CanPay(coinNumber, diamondNumber)) {
    FlyTipPanel::ShowFlyTip("Need More Money!");
    return;
  }
  GameData& data = GameData::Instance();
  data.UseResourceByType(ResType::Coin, coinNumber);
  data.UseResourceByType(ResType::Diamond, diamondNumber);
  // Stored before the animation is triggered, because UpdateEvent ignores a call with no level
  // pending. Paying at level 4 stores 5, while currentLevel stays 4 until the level-up event.
  pendingLevel_ = currentLevel + 1;
  engine::Animator* a = animator.Get();
  if (a && a->isActiveAndEnabled()) a->SetTrigger("Update");
  // The flag is tested before the next line finishes the lesson; the other way round, the back
  // finger would never be scheduled.
  if (!data.IsGameProcessFinish("Process_FirstUpdateSlime")) delayShowBackFinger = kBackFingerSeconds;
  data.FinishGameProcess("Process_FirstUpdateSlime");
  for (const auto& go : learningGoList) screens::SetOn(go, false);
  if (!a || !a->isActiveAndEnabled()) UpdateEvent();  // nothing to wait for
}

void SlimeUI::UpdateEvent() {
  if (!HasPendingLevel()) {
    engine::Log::Info("SlimeUI: an update event with no level paid for");
    return;
  }
  screens::SetOn(mUpgradeEffectGo, true);
  ApplyPendingLevel();
}

void SlimeUI::ApplyPendingLevel() {
  if (!HasPendingLevel()) return;
  const int level = pendingLevel_;
  // Cleared before the save is changed, so that a nested call, such as one from a listener that
  // closes the screen, cannot apply the level twice.
  pendingLevel_ = 0;
  GameData& data = GameData::Instance();
  data.SetRoleLevel(_roleClass, level);
  data.FinishGameProcess("Process_FinishLevelUpSlime");
}

void SlimeUI::UpdateRoleClass(RoleClass roleClass) {
  if (roleClass != _roleClass) return;
  currentLevel = GameData::Instance().GetRoleLevel(_roleType);
  // The price comes before the button state, which compares the player's resources with it.
  UpdatePrice();
  UpdateButtonStatus();
  UpdateProp(true);
}

void SlimeUI::HideUI() {
  if (!QuindleUtils::CanClick("HideUI", 0.5f)) return;
  engine::Animator* a = animator.Get();
  // Without a running animator no "OnHideEnd" message would arrive, so the screen is closed
  // directly.
  if (!a || !a->isActiveAndEnabled()) {
    OnHideEnd();
    return;
  }
  a->SetLayerWeight(1, 0);
  a->SetTrigger("Hide");
}

void SlimeUI::OnHideEnd() {
  object().SetActive(false);
  GameData::Instance().ClearNewRoleType();
}

}  // namespace game
