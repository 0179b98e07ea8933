#pragma once
// The game's front end for advertisements. A feature asks for a rewarded advertisement
// under its own key and hears back only on success:
//
//   AdManager::Instance()->ShowIncentivizedAd("reborn", [this](bool) { Revive(); });
//
// Nothing ready: the "Tip:AD" tip (at most one every 2 s) and "RewardFail"; a closed
// advertisement without reward: "RewardFail"; neither calls the feature back. Every completed
// rewarded advertisement is counted: the unspent ones are the `Reward` resource.
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/framework/core/Singleton.h"

#include <functional>
#include <string>

namespace game {

class ZPApplication;

class AdManager : public Singleton<AdManager> {
 public:
  static constexpr std::string_view kRewardAdCountKey = "RewardAdCount";
  static constexpr std::string_view kUseRewardAdCountKey = "UseRewardAdCount";
  static constexpr std::string_view kInterAdCountKey = "InterAdCount";

  // `completed(true)` runs once after a completed advertisement, never with false. The
  // caller's `parameters` follow "adKey" and "adCount" in the "Reward" event.
  void ShowIncentivizedAd(const std::string& adKey, std::function<void(bool)> completed,
                          AnalyticsParams parameters = {});

  // Counts one completed rewarded advertisement; answers the new total.
  int AddRewardAdCount();
  // Counts `count` at once: one write, one "EVENT_RESOURCE_UPDATE", one tip (developer aid).
  int AddRewardAdCount(int count);
  int GetRewardAdCount();
  int GetUsedRewardAdCount();
  int GetUnusedRewardAdCount();
  // Spends unspent advertisements; false (nothing changed) when there are too few. A
  // negative count is refused.
  bool UseRewardAdCount(int useCount);

  bool IsRewardedVideoAvailable() const;
  void Awake() override;
  bool IsPlayingAd() const { return isPlayingAd_; }

  void ShowInterstitialAd();
  // Raises "InterAdCount" by one and answers the new value.
  int GetCurrentInterAdCount();

  void ShowBanner();
  void HideBanner();

 private:
  void OnIncentivizedResult(const std::string& adKey, const std::function<void(bool)>& completed,
                            const AnalyticsParams& parameters, bool isFinish);
  void OnInterstitialDone();
  // Looked up at each call: the joystick belongs to the scene that is loaded now.
  void CancelJoystickTouch();
  static std::string NetworkName();

  bool isPlayingAd_ = false;
  int tempRewardAdCount = -1;
  int tempUsedRewardAdCount = -1;
  int tempInterAdCount = -1;
};

}  // namespace game
