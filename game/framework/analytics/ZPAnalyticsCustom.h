#pragma once
// Level hooks for an outside analytics service. The game calls them when a main-stage run
// starts and when one fails; no service is attached, so they do nothing.
#include "game/framework/analytics/AnalyticsValue.h"

namespace game {

class ZPAnalyticsCustom {
 public:
  static void LevelStarted(const AnalyticsValue& /*level*/, const AnalyticsValue& /*score*/ = {}) {}
  static void LevelFailed(const AnalyticsValue& /*level*/, const AnalyticsValue& /*score*/ = {}) {}
};

}  // namespace game
