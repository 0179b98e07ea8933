/*
 * Sells levels of one property for coins. GetData reads the next table row, the current level and
 * whether the coins suffice; ResetView draws from those cached fields, so the two run in that
 * order. A resource event repeats the pair, and a click runs it around the purchase: fresh data
 * before paying, and a redraw after the level has changed. The click also raises a tip with the
 * gain and tells the parent panel to end its guide.
 */
#include "game/ui/screens/props/PropLevelBtn.h"

#include "game/data/config/ConfigAssetLoader.h"
#include "engine/core/Log.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/PlayerPropTemplate.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/props/PropLevelUpPanel.h"

namespace game {

static const bool kPropLevelBtnReg = engine::RegisterComponent<PropLevelBtn>("PropLevelBtn");

void PropLevelBtn::Fields(engine::FieldList<PropLevelBtn>& f) {
  f.Field("levelText", &PropLevelBtn::levelText)
      .Field("priceText", &PropLevelBtn::priceText)
      .Field("propType", &PropLevelBtn::propType)
      .Field("propUpTipGo", &PropLevelBtn::propUpTipGo)
      .Field("maskGo", &PropLevelBtn::maskGo)
      .Field("redDotGo", &PropLevelBtn::redDotGo);
}

void PropLevelBtn::Awake() {
  btn = GetComponent<engine::Button>();
  _animator = GetComponent<engine::Animator>();
  screens::OnClick(btn, [this] { OnPropClick(); });
  // Buttons of one panel share this parent, which OnPropClick needs for HideGuide; a button placed
  // outside such a panel still sells levels.
  _propLevelUpPanel = GetComponentInParent<PropLevelUpPanel>(true);
  GetData();
  ResetView();
  EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &PropLevelBtn::RefreshState));
}

void PropLevelBtn::OnDestroy() {
  // The callback is built from the same object and method as in Awake, so it names the same
  // listener; leaving it registered would let the event reach a destroyed button.
  EventManager::StopListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(this, &PropLevelBtn::RefreshState));
}

void PropLevelBtn::RefreshState() {
  GetData();
  ResetView();
}

void PropLevelBtn::GetData() {
  PlayerPropManager* manager = PlayerPropManager::Instance();
  // A null row stands for the top level, and also for a missing manager; in both cases the button
  // offers nothing for sale.
  NextPropTem = manager ? manager->GetNextLevelPropTem(propType) : nullptr;
  currentLevel = manager ? manager->GetCurrentPropLevel(propType) : 1;
  // With no next row the flag keeps its former value, which is harmless to the view because
  // ResetView returns before reading it.
  if (NextPropTem) isMoneyEnough = GameData::Instance().GetResourceByType(ResType::Coin) >= NextPropTem->price;
}

void PropLevelBtn::ResetView() {
  screens::SetText(levelText, "Lv." + std::to_string(currentLevel));
  if (!NextPropTem) {
    // Nothing left to buy: no price, no red dot, only the mask.
    if (engine::Text* t = priceText.Get()) t->object().SetActive(false);
    screens::SetOn(maskGo, true);
    screens::SetOn(redDotGo, false);
    return;
  }
  // The top-level branch switches the price text off, so this branch has to switch it on again.
  if (engine::Text* t = priceText.Get()) t->object().SetActive(true);
  screens::SetText(priceText, std::to_string(NextPropTem->price));
  screens::SetColor(priceText, isMoneyEnough ? engine::Color::White() : engine::Color(1, 0, 0, 1));
  // Mask and red dot are opposites here: with a price of 100, 99 coins show the mask and a red
  // price, while 100 coins show the dot and a white price.
  screens::SetOn(maskGo, !isMoneyEnough);
  screens::SetOn(redDotGo, isMoneyEnough);
}

void PropLevelBtn::OnPropClick() {
  // The wait is keyed by the property's name, so buttons for different properties use different
  // keys.
  if (!QuindleUtils::CanClick(EnumName(propType), kClickSeconds)) return;
  GetData();
  if (!NextPropTem) {
    engine::Log::Info("PropLevelBtn: {} is at its top level", EnumName(propType));
    return;
  }
  GameData& data = GameData::Instance();
  // The price is copied before any coins move, because GetData replaces NextPropTem and a resource
  // event can run it through RefreshState.
  const int price = NextPropTem->price;
  if (data.GetResourceByType(ResType::Coin) < price) {
    FlyTipPanel::ShowFlyTip(screens::Tr("Tip:coins"));
    return;
  }
  data.UseResourceByType(ResType::Coin, price);
  PlayerPropManager* manager = PlayerPropManager::Instance();
  // The returned gain is the amount shown in the rise tip; without a manager it is 0.
  const float gain = manager ? manager->PropLevelUp(propType) : 0;
  ShowRiseTip(gain);
  Sound2D::PlayEffect("Audio/UI/powerup");
  data.FinishGameProcess("Process_FirstUpdateProp");
  if (PropLevelUpPanel* panel = _propLevelUpPanel.Get()) panel->HideGuide();
  GetData();
  ResetView();
  if (engine::Animator* a = _animator.Get()) a->SetTrigger("LevelUp");
}

// Copies the tip template under this button and fills in its texts. Attack bonus is written as a
// percentage and health as a plain number; for other property types the copy keeps the template's
// texts. Without a template the purchase stands and no tip appears.
void PropLevelBtn::ShowRiseTip(float gain) {
  engine::SceneObject* tpl = propUpTipGo.Get();
  if (!tpl) return;
  engine::SceneObject* tip = world().Instantiate(*tpl, &transform());
  tip->SetActive(true);
  auto* name = QuindleUtils::FindComponent<engine::Text>(tip, "PropUpTip:name");
  auto* value = QuindleUtils::FindComponent<engine::Text>(tip, "value");
  if (propType == PropType::DamageBonus) {
    if (name) name->SetText(screens::Tr("PropUpTip:Attack"));
    if (value) value->SetText(screens::PercentText(gain, 0));
  } else if (propType == PropType::Hp) {
    if (name) name->SetText(screens::Tr("PropUpTip:MaxHp"));
    if (value) value->SetText(screens::FixedText(gain, 0));
  }
}

}  // namespace game
