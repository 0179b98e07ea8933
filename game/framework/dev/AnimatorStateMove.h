#pragma once
// Stands in for a model's move clip: each time the animator on this object enters `state`,
// `target` moves to `localPosition` in `seconds` (on the animator's clock).
#include "game/framework/dev/AnimatorStateHook.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace game {

class AnimatorStateMove : public AnimatorStateHook {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vec3 localPosition{0};
  float seconds = 0.2f;

  void OnEnterState() override { Move(); }
  void Move();

  static void Fields(engine::FieldList<AnimatorStateMove>& f);
};

}  // namespace game
