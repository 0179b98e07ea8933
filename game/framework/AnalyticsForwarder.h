#pragma once
// Carries what GameData::SendAnalyticsEvent sends on to the analytics of the application
// object (stamped with play time and day, sent to the engine's analytics and the bridge).
// The application installs it for as long as it lives; the events are also kept, as the
// plain sink keeps them.
#include "game/data/AnalyticsSink.h"

namespace game {

class AnalyticsForwarder : public AnalyticsSink {
 public:
  void SendAnalyticsEvent(const std::string& name, Parameters parameters) override;
};

}  // namespace game
