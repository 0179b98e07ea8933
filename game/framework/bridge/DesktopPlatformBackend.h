#pragma once
// The phone side on the desktop. Advertisements are simulated: a rewarded one shows the
// "Advertisement" overlay for a few seconds of real time and then answers show -> reward ->
// hide, as a real one would (an interstitial answers show -> hide). Analytics calls are
// appended as JSON lines to "analytics.jsonl", local notifications kept in
// "notifications.json", both in the data folder. Login answers success; settings pages say
// in the log that they were asked for.
//
// Availability, remote values, channel, device id, OS version and the two time servers come
// from "platform.json" in the data folder, written with the defaults on the first run:
//   {"rewardedAvailable": true, "interstitialAvailable": true, "adSeconds": 3,
//    "remote": {"EnableBanner": "false", "CanAdsByRemote": "true"},
//    "channel": "unknown", "udid": "<made once>", "osVersion": -1, ...,
//    "chineseTimeServer": "cn.pool.ntp.org", "timeServer": "pool.ntp.org"}
// A value of the wrong kind keeps its default, with an error naming the file and key; the
// file itself is left as it is.
#include "game/framework/ads/AdvertisementOverlay.h"
#include "game/framework/bridge/PlatformBridgeBackend.h"
#include "game/framework/core/DateUtils.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class DesktopPlatformBackend : public PlatformBridgeBackend {
 public:
  struct Settings {
    bool rewardedAvailable = true;
    bool interstitialAvailable = true;
    bool staticInterstitialAvailable = true;
    double adSeconds = 3;
    std::map<std::string, std::string> remote{{"EnableBanner", "false"}, {"CanAdsByRemote", "true"}};
    std::string channel = "unknown";
    std::string udid;
    int osVersion = -1;
    bool needShowPrivacy = true;
    bool needShowFeedBack = true;
    bool needShowLogout = false;
    bool needShowAntiAddiction = false;
    std::string chineseTimeServer = DateUtils::kDefaultChineseTimeServer;
    std::string timeServer = DateUtils::kDefaultTimeServer;
  };
  // The settings in `text` (the file at `path`) over the defaults; `readable` tells whether
  // the text is a JSON object at all.
  static Settings ReadSettings(std::string_view text, const std::string& path, bool* readable = nullptr);
  struct Notification {
    std::string text;
    float seconds = 0;
    std::string fireAt;  // local time stamp
  };

  // Reads (or first writes) the settings file of `dataDirectory` (empty: the data folder).
  explicit DesktopPlatformBackend(std::string dataDirectory = {});

  BridgeValue CallStatic(std::string_view method, const std::vector<BridgeValue>& args) override;
  void Tick(double realDeltaSeconds) override;

  Settings& settings() { return settings_; }
  // Ends the advertisement on screen now, as if its countdown had run out.
  void SkipAd();
  bool adShowing() const { return ad_.active; }
  const AdvertisementOverlay& overlay() const { return overlay_; }
  const std::vector<Notification>& notifications() const { return notifications_; }

  std::string SettingsPath() const { return dir_ + "/platform.json"; }
  std::string AnalyticsLogPath() const { return dir_ + "/analytics.jsonl"; }
  std::string NotificationsPath() const { return dir_ + "/notifications.json"; }

 private:
  struct Ad {
    bool active = false;
    bool rewarded = false;
    std::string tag;
    double left = 0;
  };
  void LoadSettings();
  void StartAd(const char* kind, bool rewarded, const std::string& tag);
  void FinishAd();
  void AppendAnalytics(std::string_view method, const std::vector<BridgeValue>& args);
  void WriteNotifications();

  std::string dir_;
  Settings settings_;
  Ad ad_;
  AdvertisementOverlay overlay_;
  std::vector<Notification> notifications_;
};

}  // namespace game
