#pragma once
// Stands in for a widget's slide clip: each time the animator on this object enters `state`,
// `target` moves to `anchoredPosition` in `seconds` (on the animator's clock).
#include "game/framework/dev/AnimatorStateHook.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class AnimatorStateSlide : public AnimatorStateHook {
 public:
  engine::Ref<engine::RectTransform> target;
  engine::Vec2 anchoredPosition{0};
  float seconds = 0.3f;

  void OnEnterState() override { Slide(); }
  void Slide();

  static void Fields(engine::FieldList<AnimatorStateSlide>& f);
};

}  // namespace game
