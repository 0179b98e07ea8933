#pragma once
// Throws one reward row at the pace of a chest or the cage: a batch per frame, sized on the
// first frame so that the amount leaves over the given time (never below one a frame).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"

namespace engine {
class Transform;
}

namespace game {

class RewardPacer {
 public:
  // `from` is read each frame (the builder walks while he throws); the sequence is the
  // owner's and stops with it.
  static void Start(engine::Component& owner, engine::Transform& from, LootObject kind, int amount, float seconds, bool builder);
};

}  // namespace game
