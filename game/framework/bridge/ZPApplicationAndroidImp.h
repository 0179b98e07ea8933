/*
 * Declares the application class that works through a bridge backend: public overrides for the
 * game, a few private helpers that read replies as a given type, and the state of advertisements
 * in progress. Interstitial, static interstitial and rewarded advertisements have one pending
 * completion each, and the rewarded kind adds a wait time and a sequence handle. Awake must have
 * run before an override that reaches the backend is used, and Update has to keep running for the
 * answers to come back.
 */
#pragma once
// The platform interface over the phone side: each operation calls the static method of
// the same quoted name on the backend ("ShowIncentivizedAdForTag", "GetChannel", ...), with
// the guards of the interface tested first. The backend's answers arrive as callbacks,
// drained once a frame in Update and delivered by name to "__zpapplication__".
//
// Tests install a RecordingPlatformBackend before the object is created:
//   ZPApplicationAndroidImp::SetBackend(world, backend);
// Without one, the desktop backend is used.
#include "engine/core/Sequence.h"
#include "game/framework/bridge/PlatformBridgeBackend.h"
#include "game/framework/bridge/ZPApplication.h"

#include <memory>

namespace game {

class ZPApplicationAndroidImp : public ZPApplication {
 public:
  // Passing null clears the slot, and the next Awake then creates the desktop backend.
  static void SetBackend(engine::World& world, std::shared_ptr<PlatformBridgeBackend> backend);
  // Null until SetBackend or an Awake in this world has filled the slot.
  static std::shared_ptr<PlatformBridgeBackend> BackendOf(engine::World& world);
  // A borrowed pointer, null before Awake. It may differ from BackendOf if the slot was changed
  // after this object woke.
  PlatformBridgeBackend* backend() const { return mJavaClassUBridge.get(); }

  using ZPApplication::FBShareImage;
  using ZPApplication::Share;

  std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue) override;
  void ShowBanner(bool isTop, const std::string& tag) override;
  void ShowBanner(bool isTop) override;
  void ShowBannerNoRemote(bool isTop) override;
  void HideBanner() override;
  void ShowInterstitialAd(CompletedCallback completed) override;
  void ShowInterstitialAd() override;
  // The callback may be null. It runs at the hide, or before this returns when no advertisement is
  // available.
  void ShowInterstitialAdForTag(const std::string& tag, CompletedCallback completed) override;
  void ShowInterstitialAdForTag(const std::string& tag) override;
  bool IsInterstitialAdAvailable() override;
  bool IsInterstitialAdAvailableForTag(const std::string& tag) override;
  void ShowStaticInterstitialAd(CompletedCallback completed) override;
  void ShowStaticInterstitialAd() override;
  void ShowStaticInterstitialAdForTag(const std::string& tag, CompletedCallback completed) override;
  void ShowStaticInterstitialAdForTag(const std::string& tag) override;
  bool IsStaticInterstitialAdAvailable() override;
  bool IsStaticInterstitialAdAvailableForTag(const std::string& tag) override;
  // The wait is in seconds and counts from the hide, not from the show. Zero or less delivers the
  // result at the hide, whether or not an answer has come.
  void ShowIncentivizedAd(IncentivizedCallback completed, float maxWaitingtimeForRewards) override;
  void ShowIncentivizedAd(IncentivizedCallback completed) override;
  void ShowIncentivizedAdForTag(const std::string& tag, IncentivizedCallback completed,
                                float maxWaitingtimeForRewards) override;
  void ShowIncentivizedAdForTag(const std::string& tag, IncentivizedCallback completed) override;
  bool IsIncentivizedAdAvailable() override;
  bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
  void ShowGifAds(int x, int y, int rotate, float scale) override;
  void HideGifAds() override;
  void SendEmail(const std::string& subject, const std::string& recipients, const std::string& emailBody) override;
  void QuitApp() override;
  void RateByUrl() override;
  void RateInGame() override;
  bool CanRateInGame() override { return false; }
  void TapticImpact(TapticImpactType type) override;
  // Declaring this override hides the base class's other Share overloads by name; the using
  // declaration above makes them callable again, as it does for FBShareImage.
  void Share(const std::string& text, const std::string& imagePath) override;
  void FBShareText(const std::string& text, const std::string& hashTag, ShareCallback shareCallback) override;
  void FBShareImage(const std::string& hashTag, const std::string& imagePath, ShareCallback shareCallback) override;
  void AnalyticsCustom(std::string_view eventName, const AnalyticsParams* parameters) override;
  void AnalyticsCustom(std::string_view eventName, std::string_view key, const AnalyticsValue& value) override;
  void AnalyticsCustom(std::string_view eventName) override;
  void AnalyticsCustomSingleParam(std::string_view eventName, const AnalyticsValue& parameter) override;
  void UmengLevelStart(const std::string& level) override;
  void UmengLevelFail(const std::string& level) override;
  void UmengLevelFail(const std::string& level, int score) override;
  void UmengLevelFinish(const std::string& level) override;
  void UmengLevelFinish(const std::string& level, int score) override;
  void UmengSetUserLevel(int levelNo) override;
  void ReYunTrackEvent(const std::string& eventName) override;
  void RegisterLocalNotification() override;
  void AddLocalNotification(const std::string& notifiText, float waitSecond) override;
  void ClearAllLocalNotifications() override;
  bool leaderboardSupported() override;
  void ReportScoreToLeaderboard(int64_t score, const std::string& boardId) override;
  bool ShowLeaderboard() override;
  bool ShowAchievements() override;
  bool ReportAchievement(int64_t score, const std::string& boardId) override;
  Channel channel() override;
  std::string udid() override;
  void Login() override;
  bool IsNeedShowMoreGame() override;
  void MoreGameClick() override;
  bool IsNeedShowPrivacy() override;
  bool IsNeedShowFeedBack() override;
  bool IsNeedShowLogout() override;
  bool IsNeedShowAntiAddiction() override;
  void ShowPrivacy(PrivacyType type) override;
  void ShowLogout() override;
  void ShowAntiAddction() override;
  int GetSystemVersion() override;

  // Delivers every queued callback now (Update does it once a frame).
  void DeliverBridgeCallbacks();
  // Whether a rewarded advertisement's result is still waiting for its reward callback.
  bool IsIncentivizedFinishPending() const { return delayedFinish_.IsRunning(); }

  // A subclass with its own Awake has to call this one, since the backend pointer is set here.
  void Awake() override;
  // Both the backend's clock and callback delivery hang on this, so an override that leaves it out
  // stops all answers.
  void Update() override;

 private:
  BridgeValue Call(std::string_view method, std::vector<BridgeValue> args = {});
  // The typed helpers do not fail on a reply of another type: they give false, 0 or an empty
  // string.
  bool CallBool(std::string_view method, std::vector<BridgeValue> args = {});
  int CallInt(std::string_view method, std::vector<BridgeValue> args = {});
  std::string CallString(std::string_view method, std::vector<BridgeValue> args = {});
  // Either switch alone blocks: AdsDisable() true or CanAdsByRemote false.
  bool AdsAllowed() const { return !AdsDisable() && CanAdsByRemote; }

  // These handlers are member functions so that a Callback built afresh from the same object and
  // method equals the subscribed one and can remove it.
  void OnIncentivizedHide();
  void OnIncentivizedReward();
  void FinishIncentivized();
  // The time is taken by value, so the coroutine has its own copy and later changes to
  // _DelayCompleted do not alter a wait already started.
  engine::Co CoDelayedFinish(float seconds);
  void OnInterstitialHide();
  void OnStaticInterstitialHide();

  // Shared ownership keeps the backend alive for this object even after the world's slot has been
  // given another.
  std::shared_ptr<PlatformBridgeBackend> mJavaClassUBridge;
  // Separate slots let the two interstitial kinds be pending independently, although both finish
  // on the same hide event.
  CompletedCallback _lastCompleteInterstitialAdCallback;
  CompletedCallback _lastCompleteStaticInterstitialAdCallback;
  IncentivizedCallback _lastCompleteIncentivizedADCallback;
  // Seconds to allow for an answer after the hide; 0 once one has arrived early.
  float _DelayCompleted = 0;
  // Runs only between the hide and the result, which is what IsIncentivizedFinishPending reports.
  engine::SequenceHandle delayedFinish_;
};

}  // namespace game
