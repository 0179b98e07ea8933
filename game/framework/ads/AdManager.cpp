/*
 * Runs rewarded and interstitial advertisements through the application bridge and keeps their
 * counters in the preferences. A rewarded request passes its callback to the bridge; the result
 * returns to OnIncentivizedResult, which counts it, sends the event and then calls the requester.
 * The reward balance is never stored: it is the total earned minus the total used, and both only
 * grow. Each counter is cached in a member on first use and written back at every change. Without
 * a bridge, show requests end early with no event and no callback.
 */
#include "game/framework/ads/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/tables/StringTemplate.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/ads/IJoystickTouch.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/ResFlyTip.h"
#include "game/framework/bridge/ZPApplication.h"

namespace game {

namespace {
ZPApplication* Bridge() {
  ZPApplication* app = ZPApplication::Find();
  // Logged under a fixed key because every show or hide request comes through here.
  if (!app) engine::Log::ErrorOnce("AdManager.NoBridge", "AdManager: no application object; advertisements are off");
  return app;
}

// A missing row gives the key itself as the text, so the tip still shows something. The log key
// contains the text key, so each missing text is reported separately.
std::string TipText(std::string_view key) {
  if (const StringTemplate* row = StringTemplate::Tem(key)) return row->text;
  engine::Log::ErrorOnce(std::string("AdManager.Text.") + std::string(key),
                         fmt::format("AdManager: no text \"{}\" in StringTemplate", key));
  return std::string(key);
}
}  // namespace

std::string AdManager::NetworkName() {
  return engine::Device::Current().InternetReachable() ? "ReachableViaLocalAreaNetwork" : "NotReachable";
}

void AdManager::Awake() {
  // The save store's Reward balance is this manager's unspent count.
  GameDataLinks::unusedRewardAdCount = [] {
    // Looked up at each call instead of captured, so the balance reads 0 when there is no manager.
    AdManager* m = AdManager::Instance();
    return m ? m->GetUnusedRewardAdCount() : 0;
  };
}

// --- rewarded ----------------------------------------------------------------------------------

void AdManager::ShowIncentivizedAd(const std::string& adKey, std::function<void(bool)> completed,
                                   AnalyticsParams parameters) {
  ZPApplication* bridge = Bridge();
  if (!bridge) return;
  if (bridge->IsIncentivizedAdAvailableForTag(adKey)) {
    // Set before the bridge is called, so a result delivered inside that call would still leave
    // the flag false.
    isPlayingAd_ = true;
    engine::Ref<AdManager> self(this);
    bridge->ShowIncentivizedAdForTag(
        adKey, [self, adKey, completed = std::move(completed), parameters = std::move(parameters)](bool isFinish) {
          // The result may arrive when the manager is gone; it is then dropped, with no count,
          // event or callback.
          if (AdManager* m = self.Get()) m->OnIncentivizedResult(adKey, completed, parameters, isFinish);
        });
    return;
  }
  // This throttle covers the tip and the failure event together, so a refused click leaves
  // neither.
  if (!QuindleUtils::CanClick("NoRewardVideoTip", 2)) return;
  FlyTipPanel::ShowFlyTip(TipText("Tip:AD"));
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::RewardFail),
                                {{"action", "fail"}, {"reason", "notready"}, {"network", NetworkName()}});
}

void AdManager::OnIncentivizedResult(const std::string& adKey, const std::function<void(bool)>& completed,
                                     const AnalyticsParams& parameters, bool isFinish) {
  isPlayingAd_ = false;
  if (!isFinish) {
    GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::RewardFail), {{"action", "fail"}, {"reason", "cancel"}});
    return;
  }
  // Counting comes first so that the event carries the new total: with 4 stored, "adCount" is 5.
  // It also means the reward balance is already raised when the requester's callback runs.
  int count = AddRewardAdCount();
  AnalyticsParams sent{{"adKey", adKey}, {"adCount", count}};
  for (const auto& [key, value] : parameters) {
    // The requester's keys come from data: one that repeats ours is its error, not a crash.
    if (sent.ContainsKey(key)) {
      engine::Log::Error("AdManager: \"{}\" has the parameter \"{}\" twice; the event is not sent", AnalyticsEvents::Reward, key);
      // Emptying the set marks the event as dropped. The advertisement stays counted and the
      // requester is still called back below.
      sent = {};
      break;
    }
    sent.Add(key, value);
  }
  if (!sent.empty()) GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::Reward), std::move(sent));
  if (completed) completed(true);
}

// --- counters --------------------------------------------------------------------------------------

int AdManager::GetRewardAdCount() {
  // -1 means not read yet. After the first read the member answers, so a change made to the stored
  // key elsewhere would not be seen.
  if (tempRewardAdCount == -1) tempRewardAdCount = engine::Prefs::GetInt(kRewardAdCountKey, 0);
  return tempRewardAdCount;
}

int AdManager::GetUsedRewardAdCount() {
  if (tempUsedRewardAdCount == -1) tempUsedRewardAdCount = engine::Prefs::GetInt(kUseRewardAdCountKey, 0);
  return tempUsedRewardAdCount;
}

int AdManager::GetUnusedRewardAdCount() { return GetRewardAdCount() - GetUsedRewardAdCount(); }

int AdManager::AddRewardAdCount() { return AddRewardAdCount(1); }

int AdManager::AddRewardAdCount(int count) {
  // Zero or a negative count changes nothing and raises neither event nor tip; the total therefore
  // cannot fall.
  if (count <= 0) return GetRewardAdCount();
  tempRewardAdCount = GetRewardAdCount() + count;
  engine::Prefs::SetInt(kRewardAdCountKey, tempRewardAdCount);
  EventManager::TriggerEvent(EventNames::EVENT_RESOURCE_UPDATE);
  ResFlyTip::AddResTip(GameConstant::ResType::Reward, count);
  return tempRewardAdCount;
}

// Spending raises the used total and leaves the earned total alone. With 10 earned and 7 used, a
// cost of 3 gives 10 - 3 - 7 = 0 and passes; a cost of 4 gives -1 and is refused before anything
// is written.
bool AdManager::UseRewardAdCount(int useCount) {
  if (useCount < 0) {
    engine::Log::Error("AdManager: cannot spend {} advertisements", useCount);
    return false;
  }
  if (GetRewardAdCount() - useCount - GetUsedRewardAdCount() < 0) return false;
  tempUsedRewardAdCount = GetUsedRewardAdCount() + useCount;
  engine::Prefs::SetInt(kUseRewardAdCountKey, tempUsedRewardAdCount);
  EventManager::TriggerEvent(EventNames::EVENT_RESOURCE_UPDATE);
  return true;
}

// Despite its name this is no plain read: each call raises the stored count, so call it once per
// interstitial shown.
int AdManager::GetCurrentInterAdCount() {
  if (tempInterAdCount == -1) tempInterAdCount = engine::Prefs::GetInt(kInterAdCountKey, 0);
  ++tempInterAdCount;
  engine::Prefs::SetInt(kInterAdCountKey, tempInterAdCount);
  return tempInterAdCount;
}

bool AdManager::IsRewardedVideoAvailable() const {
  // Asks for the application object directly, not through Bridge(), so a mere query logs no error.
  ZPApplication* app = ZPApplication::Find();
  return app && app->IsRewardedVideoAvailable;
}

// --- interstitials and banners -------------------------------------------------------------------

void AdManager::ShowInterstitialAd() {
  ZPApplication* bridge = Bridge();
  if (!bridge) return;
  if (!bridge->IsInterstitialAdAvailable()) {
    GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::interstitialFail), {{"network", NetworkName()}});
    return;
  }
  isPlayingAd_ = true;
  CancelJoystickTouch();
  engine::Ref<AdManager> self(this);
  bridge->ShowInterstitialAdForTag("Inter", [self] {
    if (AdManager* m = self.Get()) m->OnInterstitialDone();
  });
  // The count is raised while the event is built, so requests that found nothing available do not
  // add to it.
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::interstitial), {{"adCount", GetCurrentInterAdCount()}});
}

void AdManager::OnInterstitialDone() {
  isPlayingAd_ = false;
  ShowBanner();
  // Cancelled a second time, since a finger may have landed on the joystick after the cancel at
  // the start.
  CancelJoystickTouch();
}

void AdManager::CancelJoystickTouch() {
  if (IJoystickTouch* joystick = world().FindObjectOfType<IJoystickTouch>()) joystick->CancelTouch();
}

void AdManager::ShowBanner() {
  if (ZPApplication* bridge = Bridge()) bridge->ShowBannerNoRemote(false);
}

void AdManager::HideBanner() {
  if (ZPApplication* bridge = Bridge()) bridge->HideBanner();
}

}  // namespace game
