/*
 * Gates haptic requests behind a per-world switch that starts off, and logs the types that pass.
 * Without a slot for the world, the switch reads as off and requests are dropped.
 */
#include "game/framework/sound/Haptics.h"

#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct HapticsSlot {
  bool enabled = false;
  std::vector<HapticTypes> played;
};
// Gives Played something to return by reference when there is no slot.
const std::vector<HapticTypes> kNone;
}  // namespace

bool Haptics::Enabled() {
  const HapticsSlot* s = WorldStatics::Current<HapticsSlot>();
  return s && s->enabled;
}

void Haptics::SetEnabled(bool enabled) {
  if (HapticsSlot* s = WorldStatics::Current<HapticsSlot>()) s->enabled = enabled;
}

void Haptics::Haptic(HapticTypes type) {
  HapticsSlot* s = WorldStatics::Current<HapticsSlot>();
  if (!s || !s->enabled) return;
  // The record is for tests and the developer overlay: keep only the latest ones.
  if (s->played.size() >= 256) s->played.erase(s->played.begin(), s->played.begin() + 128);
  // At 256 entries the oldest 128 go first, so this push makes 129 and the list never exceeds 256.
  s->played.push_back(type);
}

const std::vector<HapticTypes>& Haptics::Played() {
  const HapticsSlot* s = WorldStatics::Current<HapticsSlot>();
  return s ? s->played : kNone;
}

}  // namespace game
