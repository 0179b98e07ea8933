/*
 * Sends each event through Analytics first and records it second, so that the kept copy carries
 * the stamps the sending added to the parameters.
 */
#include "game/framework/analytics/BridgeAnalyticsSink.h"

#include "game/framework/analytics/Analytics.h"

namespace game {

void BridgeAnalyticsSink::SendAnalyticsEvent(const std::string& name, Parameters parameters) {
  Analytics::SendAnalyticsEvent(name, parameters);  // stamped in place
  AnalyticsSink::SendAnalyticsEvent(name, std::move(parameters));
}

BridgeAnalyticsSink& BridgeAnalyticsSink::Shared() {
  static BridgeAnalyticsSink sink;
  return sink;
}

}  // namespace game
