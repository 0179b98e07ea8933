#include "game/combat/weapons/melee/ProjectileMotion.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<ProjectileMotion>("ProjectileMotion");
}

void ProjectileMotion::Start() {
  startPos_ = transform().position();
  engine::Vec3 flat = targetPosition - startPos_;
  flat.y = 0;
  startVelocity_ = engine::math::Normalized(flat) * initialVelocity;
  time_ = initialVelocity > 0 ? engine::math::Magnitude(flat) / initialVelocity : 0;
  // No run over the ground (target straight below, or no speed): no arc to fit, so no
  // division by zero either.
  gravity_ = time_ > 0 ? -2 * startPos_.y / (time_ * time_) : 0;
  engine::Log::Info("ProjectileMotion gravity {}", gravity_);
}

void ProjectileMotion::Update() {
  if (isDead_) return;
  const float step = world().time().fixedDeltaTime();
  durationTime_ += step;
  const engine::Vec3 v(startVelocity_.x, durationTime_ * gravity_ + startVelocity_.y, startVelocity_.z);
  const engine::Vec3 next = transform().position() + v * step;
  transform().LookAt(next);
  transform().SetPosition(next);
  if (next.y < 0) isDead_ = true;
}

}  // namespace game
