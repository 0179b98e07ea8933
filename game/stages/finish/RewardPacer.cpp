/*
 * Runs a paced throw as a sequence on the owner: Start turns away empty amounts, then Pace hands
 * LootControl one batch a frame from wherever the source stands.
 */
#include "game/stages/finish/RewardPacer.h"

#include "engine/core/Sequence.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/stages/finish/RewardThrow.h"
#include "game/stages/loot/LootControl.h"

#include <algorithm>

namespace game {

namespace {

engine::Co Pace(engine::Ref<engine::Transform> from, LootObject kind, int amount, float seconds, bool builder) {
  int left = amount;
  int batch = 0;
  while (left > 0) {
    engine::World* w = engine::World::Current();
    engine::Transform* at = from.Get();
    if (!w || !at) co_return;
    // Sized once, from the whole amount and the first frame's length: 300 over 2 s at 0.02 s a
    // frame gives 3.
    if (batch == 0) batch = RewardThrow::BatchSize(amount, seconds, w->time().deltaTime());
    const int n = std::min(batch, left);
    // Counted down even without a LootControl, so the loop still ends.
    left -= n;
    if (LootControl* loot = LootControl::Instance()) {
      if (builder) loot->ThrowResBuilder(kind, at->position(), n);
      else loot->ThrowRes(kind, at->position(), n);
    }
    if (left > 0) co_await engine::Wait::Frame();
  }
}

}  // namespace

void RewardPacer::Start(engine::Component& owner, engine::Transform& from, LootObject kind, int amount, float seconds, bool builder) {
  if (amount <= 0) return;
  owner.StartSequence(Pace(engine::Ref<engine::Transform>(&from), kind, amount, seconds, builder));
}

}  // namespace game
