#pragma once
// The real sender behind GameData::SendAnalyticsEvent: stamps "time" and "day" and sends
// the event through the application object (Analytics::SendAnalyticsEvent). The
// application object installs it while it lives; it also keeps the latest events, as the
// recording sink does.
#include "game/framework/analytics/AnalyticsSink.h"

namespace game {

class BridgeAnalyticsSink : public AnalyticsSink {
 public:
  void SendAnalyticsEvent(const std::string& name, Parameters parameters) override;

  static BridgeAnalyticsSink& Shared();
};

}  // namespace game
