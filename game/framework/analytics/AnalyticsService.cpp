/*
 * Records named events in a deque of at most 256, dropping the oldest before adding; a null
 * parameter pointer stays nullopt, distinct from an empty set.
 */
#include "game/framework/analytics/AnalyticsService.h"

#include "engine/core/Log.h"

namespace game {

void AnalyticsService::CustomEvent(std::string_view eventName, const AnalyticsParams* parameters) {
  if (eventName.empty()) {
    engine::Log::Error("Analytics: an event needs a name");
    return;
  }
  if (events_.size() >= kKeep) events_.pop_front();
  Event e{std::string(eventName), std::nullopt};
  if (parameters) e.parameters = *parameters;
  events_.push_back(std::move(e));
}

}  // namespace game
