/*
 * Replaces the carrier's physics step for an upward throw, letting the enemy go once its body
 * sleeps or the time limit passes.
 */
#include "game/combat/bullets/thrown/BulletThrowUpEnemy.h"

#include "engine/core/World.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletThrowUpEnemy>("BulletThrowUpEnemy");
}

void BulletThrowUpEnemy::FixedUpdate() {
  if (released_) return;
  time += world().time().deltaTime();
  engine::Rigidbody* body = rb.Get();
  // Stored each step because the inherited collision handler judges the impact by it.
  if (body) impactSpeed_ = body->speed();
  if (body && body->IsSleeping() && time > 1) {
    ActiveEnemy();
    return;
  }
  transform().SetLocalScale(engine::Vec3(1));
  // The extra pull starts once the body falls faster than 1 m/s, or after 1.5 s even if it is
  // still rising.
  if (body && (body->velocity().y < -1 || time > 1.5f))
    body->AddForce(engine::Vec3(0, -kPullDown, 0), engine::ForceMode::Acceleration);
  if (time > kLetGoAfter) ActiveEnemy();
}

}  // namespace game
