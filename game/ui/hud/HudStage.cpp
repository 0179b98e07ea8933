/*
 * Holds the stage in a per-world slot; without a slot, registering does nothing and reading gives
 * nullptr, and a later registration replaces the earlier one.
 */
#include "game/ui/hud/HudStage.h"

#include "engine/core/Ref.h"
#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct Registered {
  engine::Ref<IHudStage> stage;
};
}  // namespace

void HudStage::Register(IHudStage* stage) {
  if (auto* s = WorldStatics::Current<Registered>()) s->stage = stage;
}

IHudStage* HudStage::Current() {
  auto* s = WorldStatics::Current<Registered>();
  return s ? s->stage.Get() : nullptr;
}

}  // namespace game
