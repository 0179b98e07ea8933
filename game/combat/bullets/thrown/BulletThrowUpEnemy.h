#pragma once
// An enemy hurled upward: the thrower aims the throw itself. It is pulled down hard once it
// falls, and let go after 5 s at the latest.
#include "game/combat/bullets/thrown/BulletThrowEnemy.h"

namespace game {

class BulletThrowUpEnemy : public BulletThrowEnemy {
 public:
  static constexpr float kPullDown = 40;  // m/s²
  static constexpr float kLetGoAfter = 5;  // seconds

  void FixedUpdate() override;

 protected:
  engine::Vec3 ThrowVelocity(const engine::Vec3& lookAt) const override { return lookAt * 20.0f; }
};

}  // namespace game
