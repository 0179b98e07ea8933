#pragma once
// The platform bridge: everything the game asks of the device outside the engine
// (advertisements, analytics, vibration, sharing, local notifications, login and
// leaderboards, settings pages, channel, device id, OS version, remote values).
//
// The chain is ZPApplication (this interface, with defaults for a platform without a phone
// side) -> ZPApplicationAndroidImp (the phone side through a PlatformBridgeBackend) ->
// ZPApplicationImp (the build's choice) -> GameApplication. The one instance lives on the
// object "__zpapplication__", which also receives the phone side's callbacks by name.
#include "engine/core/Component.h"
#include "game/framework/analytics/AnalyticsParams.h"
#include "game/framework/core/MulticastCallback.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ZPApplication : public engine::Component {
 public:
  enum class TapticImpactType : int { Light = 0, Medium = 1, Heavy = 2 };
  enum class PrivacyType : int { Privacy = 1, Rules = 2, Feedback = 3 };
  enum class Channel : int {
    ios_appstore = 0, android_googleplay = 1, oppo = 2, vivo = 3, m4399 = 4, zephon = 5, oppo_mini = 6, unknown = 7
  };

  // A picture to share: RGBA rows from the top, 4 bytes a pixel.
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
  };

  using CompletedCallback = std::function<void()>;
  using IncentivizedCallback = std::function<void(bool)>;
  using ShareCallback = std::function<void(const std::string&)>;

  static constexpr std::string_view kObjectName = "__zpapplication__";
  static constexpr std::string_view kSharedImageFile = "/temp_sharedImage.png";
  // The callbacks the phone side may send; anything else is logged and ignored.
  static constexpr std::array<std::string_view, 12> kCallbackNames = {
      "callback_didShowAdWithTag",         "callback_didHideAdWithTag",
      "callback_didCompleteAdWithTag",     "callback_didFailToCompleteAdWithTag",
      "callback_didClickAdWithTag",        "callback_bannerWasClicked",
      "callback_completeFacebookLogin",    "callback_failedFacebookLogin",
      "callback_didInstallShortcut",       "callback_fbShareResult",
      "callback_registerNotificationResult", "callback_registerNotification_launch"};
  static bool IsCallbackName(std::string_view method);

  // The application object of the current world, or nullptr.
  static ZPApplication* Find();

  // --- raised by the phone side's callbacks ----------------------------------------------
  ED_Void onBannerWasClicked, onADWasClicked, onDidShowAd, onDidHideAd, onDidCompleteAdRewards,
      onDidCompleteAdRewardsFailed, onInstallShortcutSuccess;
  MulticastCallback<bool, std::string> onFacebookLogin;  // (success, user id)

  // Remote switches, read once at creation.
  bool CanAdsByRemote = true;
  bool CanShowBannerRemote = false;
  bool isInitFinish = false;
  // Offered to the game; nothing in the bridge changes it.
  bool IsRewardedVideoAvailable = true;

  // Whether the rewarded advertisement on screen (or just closed) granted its reward.
  bool HasGettedADRewards() const { return hasGettedADRewards_; }
  // The time scale the hide of the advertisement on screen will restore.
  float saveTimeScale() const;

  // --- the platform interface --------------------------------------------------------------
  virtual std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue);
  virtual void DisableAds();
  virtual void ShowBanner(bool isTop, const std::string& tag) = 0;
  virtual void ShowBanner(bool isTop) = 0;
  virtual void ShowBannerNoRemote(bool isTop) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitialAd(CompletedCallback completed) = 0;
  virtual void ShowInterstitialAd() = 0;
  virtual void ShowInterstitialAdForTag(const std::string& tag, CompletedCallback completed) = 0;
  virtual void ShowInterstitialAdForTag(const std::string& tag) = 0;
  virtual bool IsInterstitialAdAvailable() = 0;
  virtual bool IsInterstitialAdAvailableForTag(const std::string& tag) = 0;
  virtual void ShowStaticInterstitialAd(CompletedCallback completed) = 0;
  virtual void ShowStaticInterstitialAd() = 0;
  virtual void ShowStaticInterstitialAdForTag(const std::string& tag, CompletedCallback completed) = 0;
  virtual void ShowStaticInterstitialAdForTag(const std::string& tag) = 0;
  virtual bool IsStaticInterstitialAdAvailable() = 0;
  virtual bool IsStaticInterstitialAdAvailableForTag(const std::string& tag) = 0;
  virtual void ShowIncentivizedAd(IncentivizedCallback completed, float maxWaitingtimeForRewards) = 0;
  virtual void ShowIncentivizedAd(IncentivizedCallback completed) = 0;
  virtual void ShowIncentivizedAdForTag(const std::string& tag, IncentivizedCallback completed,
                                        float maxWaitingtimeForRewards) = 0;
  virtual void ShowIncentivizedAdForTag(const std::string& tag, IncentivizedCallback completed) = 0;
  virtual bool IsIncentivizedAdAvailable() = 0;
  virtual bool IsIncentivizedAdAvailableForTag(const std::string& tag) = 0;
  virtual bool IsNativeAdAvailable() { return true; }
  virtual std::string LoadNativeAdInfo() { return {}; }
  virtual void ShowGifAds(int /*x*/, int /*y*/, int /*rotate*/, float /*scale*/) {}
  virtual void HideGifAds() {}
  virtual void SendEmail(const std::string& subject, const std::string& recipients, const std::string& emailBody) = 0;
  virtual void QuitApp() = 0;
  virtual void RateByUrl() = 0;
  virtual void RateInGame() = 0;
  virtual bool CanRateInGame() = 0;
  virtual void TapticImpact(TapticImpactType type) = 0;
  virtual void Share(const std::string& text, const std::string& imagePath) = 0;
  virtual void FBShareText(const std::string& text, const std::string& hashTag, ShareCallback shareCallback) = 0;
  virtual void FBShareImage(const std::string& hashTag, const std::string& imagePath, ShareCallback shareCallback) = 0;
  // nullptr: an event without a dictionary.
  virtual void AnalyticsCustom(std::string_view eventName, const AnalyticsParams* parameters) = 0;
  virtual void AnalyticsCustom(std::string_view eventName, std::string_view key, const AnalyticsValue& value) = 0;
  virtual void AnalyticsCustom(std::string_view eventName) = 0;
  virtual void AnalyticsCustomSingleParam(std::string_view eventName, const AnalyticsValue& parameter) = 0;
  virtual void UmengLevelStart(const std::string& /*level*/) {}
  virtual void UmengLevelFail(const std::string& /*level*/) {}
  virtual void UmengLevelFail(const std::string& /*level*/, int /*score*/) {}
  virtual void UmengLevelFinish(const std::string& /*level*/) {}
  virtual void UmengLevelFinish(const std::string& /*level*/, int /*score*/) {}
  virtual void UmengSetUserLevel(int /*levelNo*/) {}
  virtual void ReYunTrackEvent(const std::string& /*eventName*/) {}
  virtual void RegisterLocalNotification() = 0;
  virtual void AddLocalNotification(const std::string& notifiText, float waitSecond) = 0;
  virtual void ClearAllLocalNotifications() = 0;
  // No platform social service here: leaderboards and achievements are not supported.
  virtual bool leaderboardSupported() { return false; }
  virtual void ReportScoreToLeaderboard(int64_t /*score*/, const std::string& /*boardId*/) {}
  virtual bool ShowLeaderboard() { return false; }
  virtual bool ShowAchievements() { return false; }
  virtual bool ReportAchievement(int64_t /*score*/, const std::string& /*boardId*/) { return false; }
  virtual Channel channel() = 0;
  virtual std::string udid() = 0;
  virtual void Login() {}
  virtual bool IsNeedShowMoreGame() { return false; }
  virtual void MoreGameClick() {}
  virtual bool IsInstallShortcut() { return true; }
  virtual void OnMiniMoreGameClick(const std::string& url);
  virtual bool IsNeedShowPrivacy() { return false; }
  virtual bool IsNeedShowFeedBack() { return false; }
  virtual bool IsNeedShowLogout() { return false; }
  virtual bool IsNeedShowAntiAddiction() { return false; }
  virtual void ShowPrivacy(PrivacyType /*type*/) {}
  virtual void ShowLogout() {}
  virtual void ShowAntiAddction() {}
  virtual int GetSystemVersion() { return -1; }

  // --- not virtual --------------------------------------------------------------------------
  // "[AdsDisable]" read from the store on every query; a write also saves the store.
  bool AdsDisable() const;
  void SetAdsDisable(bool disable);
  bool CanTapticImpact();
  void ChangeTapticImpact(bool enable);
  void Share(const std::string& imagePath);
  void Share(const Picture& picture);
  // Writes the picture to the shared-image file (overwritten every time), then shares it.
  void Share(const std::string& text, const Picture& picture);
  void FBShareImage(const std::string& hashTag, const Picture& picture, ShareCallback shareCallback);
  // The analytics service first, then the bridge. Nothing is stamped here.
  void SendAnalyticsEvent(std::string_view eventName, const AnalyticsParams& parameters);
  void SendAnalyticsEvent(std::string_view eventName, std::string_view key, const AnalyticsValue& value);
  void SendAnalyticsEvent(std::string_view eventName);
  // The seven local notices of the next days (see the .cpp for the schedule).
  void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                   const std::string& day468Msg);
  // One of the alternatives of `str` separated by "|||", drawn uniformly.
  static std::string getRandomString(const std::string& str);
  void InitRemoteSetting();
  // The path the shared picture is written to.
  static std::string SharedImagePath();
  static Channel ParseChannel(std::string_view text);

  // --- the phone side's callbacks -------------------------------------------------------------
  void callback_didShowAdWithTag(const std::string& tag);
  void callback_didHideAdWithTag(const std::string& tag);
  void callback_didCompleteAdWithTag(const std::string& tag);
  void callback_didFailToCompleteAdWithTag(const std::string& tag);
  void callback_didClickAdWithTag(const std::string& tag);
  void callback_bannerWasClicked(const std::string& tag);
  void callback_completeFacebookLogin(const std::string& userId);
  void callback_failedFacebookLogin();
  void callback_didInstallShortcut();
  void callback_fbShareResult(const std::string& result);
  void callback_registerNotificationResult(const std::string& result);
  void callback_registerNotification_launch();

  void Awake() override;
  void OnDestroy() override;

 protected:
  ZPApplication() = default;
  // The kept callback of the last social share.
  ShareCallback mShareCallback;

 private:
  void RegisterCallbackMessages();

  bool hasGettedADRewards_ = false;
  int tapticImpact_ = -1;  // -1: not read yet
};

}  // namespace game
