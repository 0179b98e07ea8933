/*
 * Turns game requests for advertisements, sharing, analytics and similar services into by-name
 * calls on a backend held per world, and turns the backend's queued answers into messages on a
 * scene object. Awake fixes the backend, so a replacement has to be in the world's slot before
 * then. Advertisement flows span several frames: a show method stores the completion callback and
 * subscribes to the hide event, whose handler unsubscribes and runs the callback. The rewarded
 * flow also listens for reward and failure events and may wait in a coroutine, with
 * _DelayCompleted and delayedFinish_ carrying its state from one event to the next.
 */
#include "game/framework/bridge/ZPApplicationAndroidImp.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/analytics/Analytics.h"
#include "game/framework/bridge/DesktopPlatformBackend.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct BackendSlot {
  std::shared_ptr<PlatformBridgeBackend> backend;
};

// A string_view does not convert implicitly to std::string, so the copy is made here; the value
// then owns its text and does not depend on the caller's buffer.
BridgeValue Text(std::string_view s) { return BridgeValue(std::string(s)); }
}  // namespace

// Changes the slot only. An instance that has already run Awake holds its own pointer and goes on
// with the earlier backend.
void ZPApplicationAndroidImp::SetBackend(engine::World& world, std::shared_ptr<PlatformBridgeBackend> backend) {
  WorldStatics::For<BackendSlot>(world).backend = std::move(backend);
}

std::shared_ptr<PlatformBridgeBackend> ZPApplicationAndroidImp::BackendOf(engine::World& world) {
  return WorldStatics::For<BackendSlot>(world).backend;
}

void ZPApplicationAndroidImp::Awake() {
  BackendSlot& slot = WorldStatics::For<BackendSlot>(world());
  // The default is written back to the slot, so BackendOf and a later Awake in the same world see
  // this same backend.
  if (!slot.backend) slot.backend = std::make_shared<DesktopPlatformBackend>();
  // Call needs this pointer, so it is set before the base Awake gets a chance to reach any
  // override.
  mJavaClassUBridge = slot.backend;
  ZPApplication::Awake();
}

void ZPApplicationAndroidImp::Update() {
  // Unscaled time keeps the backend's clock going while the game's time scale is zero. Ticking
  // first lets callbacks queued by this tick go out in the same frame.
  mJavaClassUBridge->Tick(world().time().unscaledDeltaTime());
  DeliverBridgeCallbacks();
}

void ZPApplicationAndroidImp::DeliverBridgeCallbacks() {
  for (PlatformBridgeBackend::Callback& c : mJavaClassUBridge->TakeCallbacks()) {
    // Only known callback names may become messages; an unknown one is skipped and the rest of the
    // batch still goes out.
    if (!IsCallbackName(c.method)) {
      engine::Log::Warn("Bridge: unknown callback \"{}\" ignored", c.method);
      continue;
    }
    // Looked up again for each callback, because the handler of an earlier one may have destroyed
    // the object. If none is found, this callback is dropped, not queued again.
    engine::SceneObject* target = world().Find(kObjectName);
    if (!target) {
      engine::Log::Warn("Bridge: no object \"{}\" for {}", kObjectName, c.method);
      continue;
    }
    target->SendMessage(c.method, engine::MessageArg(std::move(c.argument)));
  }
}

// --- calls ----------------------------------------------------------------------------------------

BridgeValue ZPApplicationAndroidImp::Call(std::string_view method, std::vector<BridgeValue> args) {
  return mJavaClassUBridge->CallStatic(method, args);
}

bool ZPApplicationAndroidImp::CallBool(std::string_view method, std::vector<BridgeValue> args) {
  BridgeValue v = Call(method, std::move(args));
  // The type is tested first because std::get throws on any other alternative. A reply of int 1
  // therefore reads as false, not true.
  return std::holds_alternative<bool>(v) && std::get<bool>(v);
}

int ZPApplicationAndroidImp::CallInt(std::string_view method, std::vector<BridgeValue> args) {
  BridgeValue v = Call(method, std::move(args));
  // Either integer width is accepted: an int64_t 30 gives 30, while the string "30" or an empty
  // reply gives 0.
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* l = std::get_if<int64_t>(&v)) return static_cast<int>(*l);
  return 0;
}

std::string ZPApplicationAndroidImp::CallString(std::string_view method, std::vector<BridgeValue> args) {
  BridgeValue v = Call(method, std::move(args));
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

std::string ZPApplicationAndroidImp::GetRemoteValueString(const std::string& key, const std::string& defaultValue) {
  std::string v = CallString("GetRemoteValueString", {Text(key)});
  // An empty reply counts as no value. With a default of "5", a reply of "" gives "5" but a reply
  // of "0" gives "0".
  return v.empty() ? defaultValue : v;
}

// --- banners --------------------------------------------------------------------------------------

void ZPApplicationAndroidImp::ShowBanner(bool isTop, const std::string& tag) {
  if (!AdsAllowed() || !CanShowBannerRemote) return;
  Call("ShowBanner", {isTop, Text(tag)});
}

void ZPApplicationAndroidImp::ShowBanner(bool isTop) { ShowBanner(isTop, "Banner"); }

// Skips only the CanShowBannerRemote test; AdsAllowed still applies, and with it CanAdsByRemote.
void ZPApplicationAndroidImp::ShowBannerNoRemote(bool isTop) {
  if (!AdsAllowed()) return;
  Call("ShowBanner", {isTop, Text("Banner")});
}

// Has no guard, so a banner that is already up can be taken down after advertisements have been
// disabled.
void ZPApplicationAndroidImp::HideBanner() { Call("HideBanner"); }

// --- interstitials ----------------------------------------------------------------------------------

void ZPApplicationAndroidImp::ShowInterstitialAd(CompletedCallback completed) {
  ShowInterstitialAdForTag("Interstitial", std::move(completed));
}
void ZPApplicationAndroidImp::ShowInterstitialAd() { ShowInterstitialAdForTag("Interstitial", nullptr); }
void ZPApplicationAndroidImp::ShowInterstitialAdForTag(const std::string& tag) { ShowInterstitialAdForTag(tag, nullptr); }
bool ZPApplicationAndroidImp::IsInterstitialAdAvailable() { return IsInterstitialAdAvailableForTag("Interstitial"); }

bool ZPApplicationAndroidImp::IsInterstitialAdAvailableForTag(const std::string& tag) {
  // Disabled advertisements read as unavailable without asking the backend, which sends
  // ShowInterstitialAdForTag down its complete-at-once path.
  if (!AdsAllowed()) return false;
  return CallBool("IsInterstitialAdAvailableForTag", {Text(tag)});
}

void ZPApplicationAndroidImp::ShowInterstitialAdForTag(const std::string& tag, CompletedCallback completed) {
  if (!IsInterstitialAdAvailableForTag(tag)) {
    // With nothing to show, the callback runs before this method returns, so the game flow waiting
    // on it carries on. Callers must have their state ready before asking for the advertisement.
    if (completed) completed();
    return;
  }
  Callback<> hide(this, &ZPApplicationAndroidImp::OnInterstitialHide);
  // Removing before adding keeps a single subscription however often this runs before a hide. It
  // works because callbacks compare equal by target and member function, not by instance.
  onDidHideAd -= hide;
  onDidHideAd += hide;
  // Stored before the backend is called, so it is in place whenever the hide comes. There is one
  // slot, so another show before the hide replaces it.
  _lastCompleteInterstitialAdCallback = std::move(completed);
  Call("ShowInterstitialAdForTag", {Text(tag)});
}

void ZPApplicationAndroidImp::OnInterstitialHide() {
  // The hide event is shared with the static and rewarded flows, so this handler leaves the chain
  // at once; otherwise the hide of a later advertisement of another kind would reach it too.
  onDidHideAd -= Callback<>(this, &ZPApplicationAndroidImp::OnInterstitialHide);
  // The callback runs from a local, so it may show the next advertisement and fill the member
  // again without overwriting the function being executed.
  if (CompletedCallback cb = std::move(_lastCompleteInterstitialAdCallback)) cb();
}

void ZPApplicationAndroidImp::ShowStaticInterstitialAd(CompletedCallback completed) {
  ShowStaticInterstitialAdForTag("StaticInterstitial", std::move(completed));
}
void ZPApplicationAndroidImp::ShowStaticInterstitialAd() { ShowStaticInterstitialAdForTag("StaticInterstitial", nullptr); }
void ZPApplicationAndroidImp::ShowStaticInterstitialAdForTag(const std::string& tag) {
  ShowStaticInterstitialAdForTag(tag, nullptr);
}
bool ZPApplicationAndroidImp::IsStaticInterstitialAdAvailable() {
  return IsStaticInterstitialAdAvailableForTag("StaticInterstitial");
}

bool ZPApplicationAndroidImp::IsStaticInterstitialAdAvailableForTag(const std::string& tag) {
  if (!AdsAllowed()) return false;
  return CallBool("IsStaticInterstitialAdAvailableForTag", {Text(tag)});
}

// Same steps as ShowInterstitialAdForTag, but with its own callback slot and handler, so a pending
// completion of one kind is not replaced by the other.
void ZPApplicationAndroidImp::ShowStaticInterstitialAdForTag(const std::string& tag, CompletedCallback completed) {
  if (!IsStaticInterstitialAdAvailableForTag(tag)) {
    if (completed) completed();
    return;
  }
  Callback<> hide(this, &ZPApplicationAndroidImp::OnStaticInterstitialHide);
  onDidHideAd -= hide;
  onDidHideAd += hide;
  _lastCompleteStaticInterstitialAdCallback = std::move(completed);
  Call("ShowStaticInterstitialAdForTag", {Text(tag)});
}

void ZPApplicationAndroidImp::OnStaticInterstitialHide() {
  onDidHideAd -= Callback<>(this, &ZPApplicationAndroidImp::OnStaticInterstitialHide);
  if (CompletedCallback cb = std::move(_lastCompleteStaticInterstitialAdCallback)) cb();
}

// --- rewarded advertisements --------------------------------------------------------------------
// The result is delivered once, after the advertisement has closed: a reward (or failure)
// callback before the hide finishes at the hide; one within the wait after the hide ends
// the wait at once; none at all gives false when the wait (scaled time) is over.

void ZPApplicationAndroidImp::ShowIncentivizedAd(IncentivizedCallback completed, float maxWaitingtimeForRewards) {
  ShowIncentivizedAdForTag("", std::move(completed), maxWaitingtimeForRewards);
}
void ZPApplicationAndroidImp::ShowIncentivizedAd(IncentivizedCallback completed) {
  // Two seconds is the wait for callers that give none, here and in the tagged overload below.
  ShowIncentivizedAdForTag("", std::move(completed), 2.f);
}
void ZPApplicationAndroidImp::ShowIncentivizedAdForTag(const std::string& tag, IncentivizedCallback completed) {
  ShowIncentivizedAdForTag(tag, std::move(completed), 2.f);
}

void ZPApplicationAndroidImp::ShowIncentivizedAdForTag(const std::string& tag, IncentivizedCallback completed,
                                                       float maxWaitingtimeForRewards) {
  _lastCompleteIncentivizedADCallback = std::move(completed);
  // Also serves as a flag: OnIncentivizedReward sets it to 0 when an answer comes before the hide.
  // Starting from 2, reward then hide finds 0 and finishes at once, while hide first finds 2 and
  // starts a two-second wait.
  _DelayCompleted = maxWaitingtimeForRewards;
  Callback<> hide(this, &ZPApplicationAndroidImp::OnIncentivizedHide);
  Callback<> reward(this, &ZPApplicationAndroidImp::OnIncentivizedReward);
  onDidHideAd -= hide;
  onDidHideAd += hide;
  onDidCompleteAdRewards -= reward;
  onDidCompleteAdRewards += reward;
  // Success and failure share one handler, because it only notes that an answer has come; which
  // one it was is read from HasGettedADRewards at the end.
  onDidCompleteAdRewardsFailed -= reward;
  onDidCompleteAdRewardsFailed += reward;
  // Ends a wait left over from an earlier advertisement; its timeout would otherwise use up the
  // callback just stored.
  delayedFinish_.Stop();
  Call("ShowIncentivizedAdForTag", {Text(tag)});
}

bool ZPApplicationAndroidImp::IsIncentivizedAdAvailable() { return IsIncentivizedAdAvailableForTag(""); }

bool ZPApplicationAndroidImp::IsIncentivizedAdAvailableForTag(const std::string& tag) {
  // AdsDisable is left out of this test, unlike in AdsAllowed, so rewarded advertisements can stay
  // available while banners and interstitials are off.
  if (!CanAdsByRemote) return false;
  return CallBool("IsIncentivizedAdAvailableForTag", {Text(tag)});
}

void ZPApplicationAndroidImp::OnIncentivizedReward() {
  // A running wait means the hide has already happened, so the result can go out now. Otherwise
  // the advertisement is still open, and the zero tells OnIncentivizedHide not to wait.
  if (delayedFinish_.IsRunning()) {
    delayedFinish_.Stop();
    FinishIncentivized();
  } else {
    _DelayCompleted = 0;
  }
}

void ZPApplicationAndroidImp::OnIncentivizedHide() {
  if (_DelayCompleted > 0) {
    // The hide subscription lasts until FinishIncentivized, so a second hide during the wait
    // restarts it: one arriving 1 second into a 2-second wait makes it 3 seconds in all.
    delayedFinish_.Stop();
    delayedFinish_ = StartSequence(CoDelayedFinish(_DelayCompleted));
  } else {
    FinishIncentivized();
  }
}

// The timeout path. An answer during the wait stops this sequence before it resumes, so the result
// is not delivered a second time from here.
engine::Co ZPApplicationAndroidImp::CoDelayedFinish(float seconds) {
  co_await engine::Wait::Seconds(seconds);
  FinishIncentivized();
}

// All three ways of ending meet here. Unsubscribing comes first, so that a late event cannot
// finish again and a new advertisement started by the callback keeps its own subscriptions.
void ZPApplicationAndroidImp::FinishIncentivized() {
  onDidHideAd -= Callback<>(this, &ZPApplicationAndroidImp::OnIncentivizedHide);
  onDidCompleteAdRewards -= Callback<>(this, &ZPApplicationAndroidImp::OnIncentivizedReward);
  onDidCompleteAdRewardsFailed -= Callback<>(this, &ZPApplicationAndroidImp::OnIncentivizedReward);
  if (IncentivizedCallback cb = std::move(_lastCompleteIncentivizedADCallback)) cb(HasGettedADRewards());
}

// --- everything else: one call each ---------------------------------------------------------------

void ZPApplicationAndroidImp::ShowGifAds(int x, int y, int rotate, float scale) { Call("ShowGifAds", {x, y, rotate, scale}); }
void ZPApplicationAndroidImp::HideGifAds() { Call("HideGifAds"); }
void ZPApplicationAndroidImp::SendEmail(const std::string& subject, const std::string& recipients,
                                        const std::string& emailBody) {
  Call("SendEmail", {Text(subject), Text(recipients), Text(emailBody)});
}
void ZPApplicationAndroidImp::QuitApp() { Call("QuitApp"); }
void ZPApplicationAndroidImp::RateByUrl() { Call("RateByUrl"); }
// Makes no backend call, in line with CanRateInGame returning false; RateByUrl is the one that
// reaches the backend.
void ZPApplicationAndroidImp::RateInGame() { engine::Log::Info("未提供内评价"); }

void ZPApplicationAndroidImp::TapticImpact(TapticImpactType type) {
  if (!CanTapticImpact()) return;
  // Enums cross the bridge as plain integers, so renumbering TapticImpactType changes what the
  // backend receives. The same holds for PrivacyType in ShowPrivacy.
  Call("TapticImpact", {static_cast<int>(type)});
}

void ZPApplicationAndroidImp::Share(const std::string&, const std::string& imagePath) { Call("Share", {Text(imagePath)}); }

void ZPApplicationAndroidImp::FBShareText(const std::string& text, const std::string& hashTag, ShareCallback shareCallback) {
  // Text and image sharing use the same slot, so the latest request's callback is the one kept.
  mShareCallback = std::move(shareCallback);
  Call("FBShareText", {Text(text), Text(hashTag)});
}

void ZPApplicationAndroidImp::FBShareImage(const std::string& hashTag, const std::string& imagePath,
                                           ShareCallback shareCallback) {
  mShareCallback = std::move(shareCallback);
  Call("FBShareImage", {Text(hashTag), Text(imagePath)});
}

void ZPApplicationAndroidImp::AnalyticsCustom(std::string_view eventName, const AnalyticsParams* parameters) {
  std::optional<std::string> pairs = Analytics::PairText(parameters);
  // Without pairs a default BridgeValue fills the second place, so the backend gets two arguments
  // either way.
  Call("AnalyticsCustom", {Text(eventName), pairs ? BridgeValue(*pairs) : BridgeValue()});
}

void ZPApplicationAndroidImp::AnalyticsCustom(std::string_view eventName, std::string_view key, const AnalyticsValue& value) {
  AnalyticsParams parameters;
  parameters.Add(key, value);
  AnalyticsCustom(eventName, &parameters);
}

// The nullptr selects the pointer overload, which keeps the building of the call in one place.
void ZPApplicationAndroidImp::AnalyticsCustom(std::string_view eventName) { AnalyticsCustom(eventName, nullptr); }

void ZPApplicationAndroidImp::AnalyticsCustomSingleParam(std::string_view eventName, const AnalyticsValue& parameter) {
  Call("AnalyticsCustomSingleParam", {Text(eventName), parameter.Text()});
}

void ZPApplicationAndroidImp::UmengLevelStart(const std::string& level) { Call("UmengLevelStart", {Text(level)}); }
void ZPApplicationAndroidImp::UmengLevelFail(const std::string& level) { Call("UmengLevelFail", {Text(level)}); }
void ZPApplicationAndroidImp::UmengLevelFail(const std::string& level, int score) {
  // Goes out under the same name as the overload without a score; only the extra argument tells
  // the backend the two apart.
  Call("UmengLevelFail", {Text(level), score});
}
void ZPApplicationAndroidImp::UmengLevelFinish(const std::string& level) { Call("UmengLevelFinish", {Text(level)}); }
void ZPApplicationAndroidImp::UmengLevelFinish(const std::string& level, int score) {
  Call("UmengLevelFinish", {Text(level), score});
}
void ZPApplicationAndroidImp::UmengSetUserLevel(int levelNo) { Call("UmengSetUserLevel", {levelNo}); }
void ZPApplicationAndroidImp::ReYunTrackEvent(const std::string& eventName) { Call("ReYunTrackEvent", {Text(eventName)}); }

void ZPApplicationAndroidImp::RegisterLocalNotification() { Call("RegisterLocalNotification"); }
void ZPApplicationAndroidImp::AddLocalNotification(const std::string& notifiText, float waitSecond) {
  Call("AddLocalNotification", {Text(notifiText), waitSecond});
}
void ZPApplicationAndroidImp::ClearAllLocalNotifications() { Call("ClearAllLocalNotifications"); }

bool ZPApplicationAndroidImp::leaderboardSupported() { return CallBool("IsLeaderboardSupported"); }
void ZPApplicationAndroidImp::ReportScoreToLeaderboard(int64_t score, const std::string& boardId) {
  Call("ReportScoreToLeaderboard", {score, Text(boardId)});
}
bool ZPApplicationAndroidImp::ShowLeaderboard() {
  Call("ShowLeaderboard");
  // Reports whether leaderboards are supported, not whether one opened. The request is sent in
  // either case, and its own reply is not used.
  return leaderboardSupported();
}
bool ZPApplicationAndroidImp::ShowAchievements() {
  // The quoted name is singular, unlike the method's. It is the text the backend is asked for, so
  // renaming the method must not change it.
  Call("ShowAchievement");
  return leaderboardSupported();
}
bool ZPApplicationAndroidImp::ReportAchievement(int64_t score, const std::string& boardId) {
  Call("ReportAchievement", {score, Text(boardId)});
  return leaderboardSupported();
}

// A reply that is not a string reaches ParseChannel as an empty one.
ZPApplication::Channel ZPApplicationAndroidImp::channel() { return ParseChannel(CallString("GetChannel")); }
std::string ZPApplicationAndroidImp::udid() { return CallString("GetUDID"); }
void ZPApplicationAndroidImp::Login() { Call("Login"); }
bool ZPApplicationAndroidImp::IsNeedShowMoreGame() { return CallBool("IsNeedShowMoreGame"); }
void ZPApplicationAndroidImp::MoreGameClick() { Call("MoreGameClick"); }
bool ZPApplicationAndroidImp::IsNeedShowPrivacy() { return CallBool("IsNeedShowPrivacy"); }
bool ZPApplicationAndroidImp::IsNeedShowFeedBack() { return CallBool("IsNeedShowFeedBack"); }
bool ZPApplicationAndroidImp::IsNeedShowLogout() { return CallBool("IsNeedShowLogout"); }
bool ZPApplicationAndroidImp::IsNeedShowAntiAddiction() { return CallBool("IsNeedShowAntiAddiction"); }
void ZPApplicationAndroidImp::ShowPrivacy(PrivacyType type) { Call("ShowPrivacy", {static_cast<int>(type)}); }
void ZPApplicationAndroidImp::ShowLogout() { Call("ShowLogout"); }
void ZPApplicationAndroidImp::ShowAntiAddction() { Call("ShowAntiAddction"); }
// Gives 0 when the backend has no integer answer, so callers comparing versions should expect that
// value.
int ZPApplicationAndroidImp::GetSystemVersion() { return CallInt("GetAndroidSDKVersion"); }

}  // namespace game
