/*
 * Shows one shop pack and hands out its resource through whichever way of buying its table row
 * names. Start looks up the row, fills in the texts and shows the matching button; the click
 * handlers check their conditions and end in Grant. For "ad" rows, InitRewardBtn chooses between
 * the free, waiting and reward buttons from the saved counter and time stamp, and Update keeps the
 * countdown running. Since those values are shared, a handler that changes them must store them
 * first and then call RefreshAllRows. The shop button's red dot reads the same daily counter.
 */
#include "game/ui/buttons/IapResBtn.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Button.h"
#include "fmt/format.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/ShopTemplate.h"
#include "game/data/tables/StringTemplate.h"
#include "game/framework/ads/AdManager.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/buttons/IapShopBtn.h"
#include "game/ui/ResFlyTipBig.h"

namespace game {

static const bool kIapResBtnReg = engine::RegisterComponent<IapResBtn>("IapResBtn");
static const bool kIapShopBtnReg = engine::RegisterComponent<IapShopBtn>("IapShopBtn");

namespace {
// The play day is part of the key, so a new day reads a key not yet written and the count starts
// at 0 again without any reset. Day 0 stands in when there is no game manager.
std::string DayKey() {
  GameManager* gm = GameManager::Instance();
  return fmt::format("{}{}", PrefsKeys::FreeResKey, gm ? gm->GetGamePlayDay() : 0);
}
void Show(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}
template <class F>
void Wire(const engine::Ref<engine::SceneObject>& go, F f) {
  if (engine::SceneObject* o = go.Get())
    if (auto* b = o->GetComponent<engine::Button>()) b->onClick.AddListener(std::move(f));
}
// A key without a table row is shown as it is.
std::string Text(std::string_view key) {
  const StringTemplate* row = StringTemplate::Tem(key);
  return row ? row->text : std::string(key);
}
}  // namespace

void IapShopBtn::CheckRedDot() {
  if (engine::SceneObject* dot = redDotGo.Get()) dot->SetActive(engine::Prefs::GetInt(DayKey(), 0) == 0);
}

void IapResBtn::Fields(engine::FieldList<IapResBtn>& f) {
  f.Field("resIapType", &IapResBtn::resIapType)
      .Field("resIcon", &IapResBtn::resIcon)
      .Field("resNumberText", &IapResBtn::resNumberText)
      .Field("freeBtnGo", &IapResBtn::freeBtnGo)
      .Field("rewardBtnGo", &IapResBtn::rewardBtnGo)
      .Field("waitGo", &IapResBtn::waitGo)
      .Field("exchangeBtnGo", &IapResBtn::exchangeBtnGo)
      .Field("adBtnGo", &IapResBtn::adBtnGo)
      .Field("waitTimeText", &IapResBtn::waitTimeText)
      .Field("exchangePriceText", &IapResBtn::exchangePriceText)
      .Field("adPriceText", &IapResBtn::adPriceText);
}

int IapResBtn::CountKeyValue() { return engine::Prefs::GetInt(DayKey(), 0); }
void IapResBtn::StoreCount(int n) { engine::Prefs::SetInt(DayKey(), n); }

void IapResBtn::Awake() {
  Wire(rewardBtnGo, [this] { OnRewardClick(); });
  Wire(freeBtnGo, [this] { OnFreeClick(); });
}

void IapResBtn::Start() {
  // The enum's name serves both as the table key and as the end of the icon path.
  const std::string name = EnumName(resIapType);
  _resTemplate = IapResTemplate::Tem(name);
  // Everything is hidden first, so a missing row or an unknown buyType leaves the pack with no
  // button to press.
  for (auto* go : {&freeBtnGo, &rewardBtnGo, &waitGo, &exchangeBtnGo, &adBtnGo}) Show(*go, false);
  if (!_resTemplate) {
    engine::Log::Error("IapResBtn: no IapResTemplate row \"{}\"", name);
    return;
  }
  if (engine::Text* t = resNumberText.Get()) t->SetText(std::to_string(_resTemplate->resNumber));
  if (engine::Image* icon = resIcon.Get()) {
    icon->SetSprite(fmt::format("UI/Texture/UITexture/newshop/icon_{}", name));
    icon->SetNativeSize();
  }
  const std::string& buy = _resTemplate->buyType;
  if (buy == "iap") {
    Show(adBtnGo, true);
    const ShopTemplate* price = ShopTemplate::Tem(_resTemplate->buyIapKey);
    // A missing shop row shows a price of 0, but OnAdBuyClick refuses to sell without the row.
    if (engine::Text* t = adPriceText.Get()) t->SetText(std::to_string(price ? price->adPrice : 0));
    Wire(adBtnGo, [this] { OnAdBuyClick(); });
  } else if (buy == "ad") {
    InitRewardBtn();
  } else if (buy == "exchange") {
    Show(exchangeBtnGo, true);
    if (engine::Text* t = exchangePriceText.Get()) t->SetText(std::to_string(_resTemplate->buyNumber));
    Wire(exchangeBtnGo, [this] { OnExchangeClick(); });
  }
  const std::string& res = _resTemplate->resType;
  // A resType that matches none of these leaves the field's default, Coin.
  if (res == "card") _getResType = GameConstant::ResType::Card;
  else if (res == "diamond") _getResType = GameConstant::ResType::Diamond;
  else if (res == "coin") _getResType = GameConstant::ResType::Coin;
}

void IapResBtn::InitRewardBtn() {
  freeResGetCount = CountKeyValue();
  Show(freeBtnGo, false);
  Show(waitGo, false);
  Show(rewardBtnGo, false);
  // The free pack comes before any wait: with a count of 0 the time stamp is not even read.
  if (freeResGetCount == 0) {
    Show(freeBtnGo, true);
    return;
  }
  lastFinishTime = DateUtils::GetTimeByKey(PrefsKeys::LastFreeResTime);
  // Time left is 300 s less the time since the last advertisement, so 120 s after it 180 s remain.
  // Taking the free pack writes no stamp, so it starts no wait of its own.
  leftWaitTime = needWaitTime - DateUtils::GetTimeDiff(lastFinishTime, DateUtils::GetDateTimeNowCheckCheat());
  if (leftWaitTime > 0) {
    Show(waitGo, true);
    isWaiting = true;
    RefreshWaitTime();
  } else {
    Show(rewardBtnGo, true);
    isWaiting = false;
  }
}

void IapResBtn::RefreshWaitTime() {
  lastFinishTime = DateUtils::GetTimeByKey(PrefsKeys::LastFreeResTime);
  leftWaitTime = needWaitTime - DateUtils::GetTimeDiff(lastFinishTime, DateUtils::GetDateTimeNowCheckCheat());
  if (leftWaitTime > 0) {
    const int whole = static_cast<int>(leftWaitTime);
    // Whole seconds, rounded down: 125.7 gives "02:05". The minutes wrap at 60, which a 300 s wait
    // never reaches.
    if (engine::Text* t = waitTimeText.Get()) t->SetText(fmt::format("{:02}:{:02}", whole / 60 % 60, whole % 60));
  } else {
    // The wait ended while the row was on screen, so the reward button takes the place of the
    // countdown.
    isWaiting = false;
    Show(waitGo, false);
    Show(rewardBtnGo, true);
  }
}

void IapResBtn::UpdateWaitTime() {
  if (!isWaiting) return;
  tempTime += world().time().deltaTime();
  if (tempTime > 1) {
    // Subtracting 1 instead of clearing keeps the fraction, so 1.02 leaves 0.02 for the next
    // second. The countdown itself is worked out from the clock, so an uneven frame shifts only
    // the moment of redrawing.
    tempTime -= 1;
    RefreshWaitTime();
  }
}

void IapResBtn::Grant() {
  if (!_resTemplate) return;
  GameData::Instance().AddResourceByType(_getResType, _resTemplate->resNumber);
  ResFlyTipBig::AddResTip(_getResType, _resTemplate->resNumber);
}

void IapResBtn::OnFreeClick() {
  // The "free" key is common to all rows, so quick clicks on two different rows count as one.
  if (!QuindleUtils::CanClick("free", 0.5f) || !_resTemplate) return;
  // The day's free pack is one for all rows: another row may have taken it since this one
  // last refreshed.
  if (CountKeyValue() > 0) {
    InitRewardBtn();
    return;
  }
  Grant();
  // Must be stored before the refresh and the red dot check, as both read the counter back;
  // otherwise the rows would offer the free pack again.
  StoreCount(CountKeyValue() + 1);
  RefreshAllRows();
  if (IapShopBtn* shop = world().FindObjectOfType<IapShopBtn>()) shop->CheckRedDot();
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::DayFreeDiamond));
}

void IapResBtn::RefreshAllRows() {
  // Rows without a template yet are skipped, and so are the other kinds, because InitRewardBtn
  // would show free or reward buttons on them.
  for (IapResBtn* row : world().FindObjectsOfType<IapResBtn>())
    if (row->_resTemplate && row->_resTemplate->buyType == "ad") row->InitRewardBtn();
}

void IapResBtn::OnRewardClick() {
  if (!QuindleUtils::CanClick("reward", 0.5f) || !_resTemplate) return;
  // Another row's advertisement pack may have started the shared wait meanwhile.
  InitRewardBtn();
  // The refresh may have switched this row to the free or waiting button; then no advertisement is
  // started.
  if (!rewardBtnGo || !rewardBtnGo->activeSelf()) return;
  AdManager* ads = AdManager::Instance();
  if (!ads) return;
  // The advertisement may outlast the row, so the callback holds a Ref and does nothing if the row
  // has gone.
  engine::Ref<IapResBtn> self(this);
  ads->ShowIncentivizedAd("FreeRes", [self](bool) {
    IapResBtn* row = self.Get();
    if (!row) return;
    row->Grant();
    // Stamp and counter are written before the refresh, which puts every "ad" row into the waiting
    // state together.
    DateUtils::SaveTimeNow(PrefsKeys::LastFreeResTime);
    StoreCount(CountKeyValue() + 1);
    row->RefreshAllRows();
  });
}

void IapResBtn::OnExchangeClick() {
  if (!QuindleUtils::CanClick("Exchange", 0.5f) || !_resTemplate) return;
  GameData& data = GameData::Instance();
  // A balance equal to the price is enough: 50 cards buy a pack that costs 50.
  if (data.GetResourceByType(GameConstant::ResType::Card) < _resTemplate->buyNumber) {
    FlyTipPanel::ShowFlyTip(Text("Tip:crystals"));
    return;
  }
  data.UseResourceByType(GameConstant::ResType::Card, _resTemplate->buyNumber);
  Grant();
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::Exchange), {{"productId", _resTemplate->key}});
}

void IapResBtn::OnAdBuyClick() {
  if (!QuindleUtils::CanClick("AdBuy", 0.5f) || !_resTemplate) return;
  const ShopTemplate* row = ShopTemplate::Tem(_resTemplate->buyIapKey);
  const int price = row ? row->adPrice : 0;
  AdManager* ads = AdManager::Instance();
  // The order matters: the advertisement count is spent only once the row and the manager are
  // known to exist, so a missing row cannot sell the pack for 0. Each of the three failures ends
  // in the same tip.
  if (row && ads && ads->UseRewardAdCount(price)) {
    Grant();
    GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::IAPConsume), {{"productId", _resTemplate->buyIapKey}});
  } else {
    FlyTipPanel::ShowFlyTip(Text("Tip:WatchAd"));
  }
}

}  // namespace game
