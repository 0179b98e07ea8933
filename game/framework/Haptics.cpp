#include "game/framework/Haptics.h"

#include "game/framework/WorldStatics.h"

namespace game {

namespace {
struct State {
  bool active = true;
  std::vector<HapticTypes> played;
};
const std::vector<HapticTypes> kNone;
}  // namespace

void Haptics::SetHapticsActive(bool active) {
  if (State* s = WorldStatics::Current<State>()) s->active = active;
}

bool Haptics::HapticsActive() {
  State* s = WorldStatics::Current<State>();
  return !s || s->active;
}

void Haptics::Haptic(HapticTypes type) {
  State* s = WorldStatics::Current<State>();
  if (s && s->active) s->played.push_back(type);
}

const std::vector<HapticTypes>& Haptics::Played() {
  State* s = WorldStatics::Current<State>();
  return s ? s->played : kNone;
}

}  // namespace game
