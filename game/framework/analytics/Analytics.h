#pragma once
// Sending analytics events. Game code sends through GameData::SendAnalyticsEvent, which
// forwards here: the event is stamped with "time" (play seconds) and "day" (play day) after
// the caller's own parameters and handed to the application object, which sends it to the
// analytics service and, as one text, through the platform bridge.
//
//   Analytics::SendAnalyticsEvent(AnalyticsEvents::MainStageStart, {{"stageNo", 3}});
#include "game/framework/analytics/AnalyticsParams.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class Analytics {
 public:
  // Adds "time" and then "day" to `parameters` (in place), then sends the event. A caller's
  // dictionary that already holds either is a programming error: logged, nothing is sent.
  static void SendAnalyticsEvent(std::string_view eventName, AnalyticsParams& parameters);
  static void SendAnalyticsEvent(std::string_view eventName, AnalyticsParams&& parameters) {
    SendAnalyticsEvent(eventName, parameters);
  }
  static void SendAnalyticsEvent(std::string_view eventName);

  // The bridge's wire form: "key,value," for every entry with the last comma cut; nullopt
  // for an absent dictionary. A comma inside a key or value becomes ";" so that the
  // receiver's pairs stay aligned.
  static std::optional<std::string> PairText(const AnalyticsParams* parameters);

  // Where the stamps come from (the game manager's play time and day). Until one is set the
  // stamps are 0 seconds and day 1. Per world.
  static void SetPlayStamps(std::function<int()> playSeconds, std::function<int()> playDay);
};

}  // namespace game
