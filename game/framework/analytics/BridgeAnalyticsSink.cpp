#include "game/framework/analytics/BridgeAnalyticsSink.h"

#include "engine/core/Log.h"
#include "game/framework/analytics/Analytics.h"

namespace game {

void BridgeAnalyticsSink::SendAnalyticsEvent(const std::string& name, Parameters parameters) {
  AnalyticsParams typed;
  for (auto& [key, value] : parameters) {
    if (typed.ContainsKey(key)) {
      engine::Log::Error("Analytics: \"{}\" has the parameter \"{}\" twice; the event is not sent", name, key);
      return;
    }
    typed.Add(key, std::move(value));
  }
  Analytics::SendAnalyticsEvent(name, typed);
  Parameters stamped;
  stamped.reserve(typed.size());
  for (const auto& [key, value] : typed) stamped.emplace_back(key, value.Text());
  AnalyticsSink::SendAnalyticsEvent(name, std::move(stamped));
}

BridgeAnalyticsSink& BridgeAnalyticsSink::Shared() {
  static BridgeAnalyticsSink sink;
  return sink;
}

}  // namespace game
