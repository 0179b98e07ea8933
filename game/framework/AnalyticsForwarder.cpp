/*
 * Hands each event to both the base sink and Analytics.
 */
#include "game/framework/AnalyticsForwarder.h"

#include "game/framework/Analytics.h"

namespace game {

void AnalyticsForwarder::SendAnalyticsEvent(const std::string& name, Parameters parameters) {
  AnalyticsParams forwarded;
  // Converted first, because the base call below moves the parameters away.
  for (const auto& [key, value] : parameters) forwarded.Add(key, AnalyticsValue(value));
  AnalyticsSink::SendAnalyticsEvent(name, std::move(parameters));
  Analytics::SendAnalyticsEvent(name, forwarded);
}

}  // namespace game
