#pragma once
// Moves its object on a falling arc from where it starts to the ground at targetPosition:
// constant speed over the ground, gravity chosen so it lands there.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace game {

class ProjectileMotion : public engine::Component {
 public:
  engine::Vec3 targetPosition{0};
  float initialVelocity = 1;  // units per second over the ground

  void Start() override;
  void Update() override;

  bool isDead() const { return isDead_; }
  float gravity() const { return gravity_; }

  static void Fields(engine::FieldList<ProjectileMotion>& f) {
    f.Field("targetPosition", &ProjectileMotion::targetPosition).Field("initialVelocity", &ProjectileMotion::initialVelocity);
  }

 private:
  engine::Vec3 startPos_{0};
  engine::Vec3 startVelocity_{0};
  float time_ = 0;
  float gravity_ = 0;
  float durationTime_ = 0;
  bool isDead_ = false;
};

}  // namespace game
