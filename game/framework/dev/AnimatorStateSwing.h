#pragma once
// Stands in for a model's swing clip: each time the animator on this object enters `state`,
// `target` turns from `fromEuler` to `toEuler` in `seconds` and then back to rest in half
// that time (scaled time, like the animator).
#include "game/framework/dev/AnimatorStateHook.h"

#include "engine/core/FieldRegistry.h"

namespace game {

class AnimatorStateSwing : public AnimatorStateHook {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 fromEuler{0};
  engine::Vec3 toEuler{0};
  float seconds = 0.3f;

  void OnEnterState() override { Swing(); }
  void Swing();

  static void Fields(engine::FieldList<AnimatorStateSwing>& f) {
    f.Field("state", &AnimatorStateSwing::state)
        .Field("target", &AnimatorStateSwing::target)
        .Field("fromEuler", &AnimatorStateSwing::fromEuler)
        .Field("toEuler", &AnimatorStateSwing::toEuler)
        .Field("seconds", &AnimatorStateSwing::seconds);
  }
};

}  // namespace game
