#pragma once
// Stands in for a widget's slide clip: each time the animator on this object enters `state`,
// `target` moves to `anchoredPosition` in `seconds` (on the animator's clock).
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {
class Animator;
class RectTransform;
}  // namespace engine

namespace game {

class AnimatorStateSlide : public engine::Component {
 public:
  std::string state;
  engine::Ref<engine::RectTransform> target;
  engine::Vec2 anchoredPosition{0};
  float seconds = 0.3f;

  void Awake() override;
  void OnDestroy() override;
  void Slide();

  static void Fields(engine::FieldList<AnimatorStateSlide>& f);

 private:
  engine::Ref<engine::Animator> animator_;
  int listener_ = 0;
};

}  // namespace game
