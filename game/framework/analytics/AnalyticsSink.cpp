/*
 * Records events, dropping the oldest at 256, and hands out the process-wide current sink; an
 * installed sink is a raw pointer, to be unset before it is destroyed.
 */
#include "game/framework/analytics/AnalyticsSink.h"

namespace game {
namespace {
AnalyticsSink* installed = nullptr;
}

void AnalyticsSink::SendAnalyticsEvent(const std::string& name, Parameters parameters) {
  if (events_.size() >= kKeep) events_.erase(events_.begin());
  events_.push_back(Event{name, std::move(parameters)});
}

AnalyticsSink& AnalyticsSink::Current() {
  static AnalyticsSink fallback;
  return installed ? *installed : fallback;
}

void AnalyticsSink::SetCurrent(AnalyticsSink* sink) { installed = sink; }

}  // namespace game
