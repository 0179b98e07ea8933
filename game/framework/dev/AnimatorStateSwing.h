#pragma once
// Stands in for a model's swing clip: each time the animator on this object enters `state`,
// `target` turns from `fromEuler` to `toEuler` in `seconds` and then back to rest in half
// that time (scaled time, like the animator).
#include "engine/core/FieldRegistry.h"

#include <string>

namespace engine {
class Animator;
}

namespace game {

class AnimatorStateSwing : public engine::Component {
 public:
  std::string state = "Attack";
  engine::Ref<engine::Transform> target;
  engine::Vec3 fromEuler{0};
  engine::Vec3 toEuler{0};
  float seconds = 0.3f;

  void Awake() override;
  void OnDestroy() override;
  void Swing();

  static void Fields(engine::FieldList<AnimatorStateSwing>& f) {
    f.Field("state", &AnimatorStateSwing::state)
        .Field("target", &AnimatorStateSwing::target)
        .Field("fromEuler", &AnimatorStateSwing::fromEuler)
        .Field("toEuler", &AnimatorStateSwing::toEuler)
        .Field("seconds", &AnimatorStateSwing::seconds);
  }

 private:
  engine::Ref<engine::Animator> animator_;
  int listener_ = 0;
};

}  // namespace game
