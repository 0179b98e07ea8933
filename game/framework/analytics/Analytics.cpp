/*
 * Stamps events with play time and day and passes them to the application object. The stamps come
 * from functions held per world, called at each send so that the values are current. PairText is
 * separate from sending and only turns a dictionary into text.
 */
#include "game/framework/analytics/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/framework/core/WorldStatics.h"
#include "game/framework/bridge/ZPApplication.h"

#include <algorithm>

namespace game {

namespace {
struct Stamps {
  std::function<int()> playSeconds;
  std::function<int()> playDay;
};

std::string Clean(std::string s) {
  std::replace(s.begin(), s.end(), ',', ';');
  return s;
}
}  // namespace

void Analytics::SetPlayStamps(std::function<int()> playSeconds, std::function<int()> playDay) {
  engine::World* w = engine::World::Current();
  // Without a current world the functions are dropped, so they must be set once a world exists.
  if (!w) return;
  Stamps& s = WorldStatics::For<Stamps>(*w);
  s.playSeconds = std::move(playSeconds);
  s.playDay = std::move(playDay);
}

void Analytics::SendAnalyticsEvent(std::string_view eventName, AnalyticsParams& parameters) {
  const Stamps* s = WorldStatics::Current<Stamps>();
  // An unset function is tested before the call, because calling an empty std::function throws.
  int time = s && s->playSeconds ? s->playSeconds() : 0;
  int day = s && s->playDay ? s->playDay() : 1;
  // A programming error in the sender; the frame goes on without this event.
  for (std::string_view stamp : {"time", "day"})
    if (parameters.ContainsKey(stamp)) {
      // Both names are checked before either is added, so a refused dictionary comes back
      // unchanged. A dictionary that was already sent holds the stamps and is refused if sent
      // again.
      engine::Log::Error("Analytics: \"{}\" already holds \"{}\"; the event is not sent", eventName, stamp);
      return;
    }
  parameters.Add("time", time);
  parameters.Add("day", day);
  if (ZPApplication* app = ZPApplication::Find()) {
    app->SendAnalyticsEvent(eventName, parameters);
  } else {
    engine::Log::ErrorOnce("Analytics.NoApplication", "Analytics: no application object; events are not sent");
  }
}

void Analytics::SendAnalyticsEvent(std::string_view eventName) {
  AnalyticsParams parameters;
  SendAnalyticsEvent(eventName, parameters);
}

// An entry "a,b" with value 1 becomes "a;b,1". An empty dictionary gives an empty text, not
// nullopt, and the check before pop_back is needed because that call is undefined on an empty
// string.
std::optional<std::string> Analytics::PairText(const AnalyticsParams* parameters) {
  if (!parameters) return std::nullopt;
  std::string text;
  for (const auto& [key, value] : *parameters) {
    text += Clean(key);
    text += ',';
    text += Clean(value.Text());
    text += ',';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

}  // namespace game
