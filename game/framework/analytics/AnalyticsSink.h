#pragma once
// Where GameData::SendAnalyticsEvent delivers. Until the platform bridge supplies the real
// sender (which adds the play time and day and hands the event to the bridge), events are
// kept here, newest last, so that tests and the developer overlay can read them.
#include "game/framework/analytics/AnalyticsParams.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace game {

class AnalyticsSink {
 public:
  // Parameter names and typed values in the caller's order (numbers stay numbers).
  using Parameters = AnalyticsParams;
  struct Event {
    std::string name;
    Parameters parameters;
  };

  virtual ~AnalyticsSink() = default;

  // Records the event (the oldest ones are dropped beyond kKeep).
  virtual void SendAnalyticsEvent(const std::string& name, Parameters parameters);

  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }

  static constexpr size_t kKeep = 256;

  // The sink in use: the one set, else a process-wide recording sink.
  static AnalyticsSink& Current();
  // Not owned; nullptr restores the process-wide one.
  static void SetCurrent(AnalyticsSink* sink);

 private:
  std::vector<Event> events_;
};

}  // namespace game
