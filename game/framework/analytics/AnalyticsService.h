#pragma once
// The engine side's analytics: receives every custom event with its parameters as
// structured values. It keeps the latest events for the developer overlay and for tests;
// the platform bridge carries the same events to the phone side.
#include "engine/core/World.h"
#include "game/framework/analytics/AnalyticsParams.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace game {

class AnalyticsService : public engine::WorldService {
 public:
  struct Event {
    std::string name;
    std::optional<AnalyticsParams> parameters;  // nullopt: sent without parameters
  };
  static constexpr size_t kKeep = 256;

  explicit AnalyticsService(engine::World&) {}

  // An empty name is refused with an error in the log.
  void CustomEvent(std::string_view eventName, const AnalyticsParams* parameters);

  const std::deque<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::deque<Event> events_;
};

}  // namespace game
