/*
 * Keeps the haptics switch in per-world storage; without a slot, reading answers false and setting
 * does nothing.
 */
#include "game/framework/Haptics.h"

#include "game/framework/WorldStatics.h"

namespace game {

namespace {
struct HapticsSlot {
  bool enabled = false;
};
}  // namespace

bool Haptics::Enabled() {
  const HapticsSlot* s = WorldStatics::Current<HapticsSlot>();
  return s && s->enabled;
}

void Haptics::SetEnabled(bool enabled) {
  if (HapticsSlot* s = WorldStatics::Current<HapticsSlot>()) s->enabled = enabled;
}

}  // namespace game
