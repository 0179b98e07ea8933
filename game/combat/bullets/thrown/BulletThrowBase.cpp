/*
 * Carries a thrown object along its fall and settles its first contact in one of two ways, chosen
 * by IsExplosion. UpdateBulletMove takes a FallStep and gives its length to CheckHit, which sets
 * isHitDestory so that the flight ends there. The sticking path parents the object and resolves
 * direct hits through the virtual Hit; the exploding path deals splash damage and may leave a
 * ground effect.
 */
#include "game/combat/bullets/thrown/BulletThrowBase.h"

#include "engine/core/PrefabPool.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/bullets/effects/GroundEffectBase.h"

#include <cmath>

namespace game {

using engine::Vec3;

namespace {
const bool kRegistered = engine::RegisterComponent<BulletThrowBase>("BulletThrowBase");
}

void BulletThrowBase::InitSub() {
  if (mBulletData.isForceToTarget) CalculateGravity();
}

void BulletThrowBase::CalculateGravity() {
  float t = 0;
  if (!AimLevelAt(t)) return;
  // The drop is measured down to the target's height. Thrown from 3 above it with t = 0.5, gravity
  // becomes -2 * 3 / 0.25 = -24.
  gravity = -2 * (transform().position().y - mBulletData.targetPoint.y) / (t * t);
}

// Each call advances durationTime, so it must run once per physics step; a second call would speed
// up the fall. The forward it sets is the direction CheckHit sweeps along.
float BulletThrowBase::FallStep(const Vec3& velocity) {
  const float dt = world().time().deltaTime();
  durationTime += dt;
  const Vec3 step(velocity.x * dt, (durationTime * gravity + velocity.y) * dt, velocity.z * dt);
  engine::Transform& t = transform();
  t.SetForward(step);
  t.SetPosition(t.position() + step);
  return std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
}

void BulletThrowBase::UpdateBulletMove() {
  if (isHitDestory) return;
  CheckHit(FallStep(startVelocity));
}

void BulletThrowBase::CheckHit(float moveDistance) {
  const int n = Sweep(bulletRadius, transform().forward(), moveDistance);
  if (n == 0) return;
  isHitDestory = true;
  if (IsExplosion) {
    Explosion(transform().position(), transform().rotation());
    OnHitDestroy(0.02f);
    return;
  }
  OnHitDestroy(2);
  // Needs at least one sweep result, which the early return above ensures, because it reads result
  // 0.
  StickToFirstResult();
  Hit(n);
}

void BulletThrowBase::StickToFirstResult() {
  // As a child the projectile follows what it struck; a result without a transform leaves it where
  // it is.
  if (engine::Transform* struck = SweepResult(0).transform()) transform().SetParent(struck, true);
}

void BulletThrowBase::Hit(int hitNumber) {
  DirectHitRules rules;
  rules.smallWeaponFromData = false;
  ResolveDirectHits(hitNumber, rules);
}

void BulletThrowBase::Explosion(const Vec3& position, const engine::Quat& /*rot*/) {
  const Vec3 ground(position.x, 0, position.z);
  if (!mExplosionEffect.empty()) {
    // From the pool, back to it when its particles end.
    auto& pool = world().Service<engine::PrefabPool>();
    // The effect's size follows groundEffectRange, not the splash radius: a range of 8 gives a
    // scale of 2.
    if (engine::SceneObject* fx = pool.Spawn(mExplosionEffect.path, ground, engine::math::Identity()))
      fx->transform().SetLocalScale(Vec3(mBulletData.groundEffectRange * 0.25f));
  }
  SplashRules splash;
  splash.radius = mBulletData.explosionRadius;
  splash.damage = mBulletData.explosionDamage;
  Splash(position, splash);
  if (mGroundEffect.empty()) return;
  // From the pool too: it goes back there when its flames have died down.
  auto& pool = world().Service<engine::PrefabPool>();
  // The zone gets the bullet's data only after it has spawned, through its GroundEffectBase.
  if (engine::SceneObject* zone = pool.Spawn(mGroundEffect.path, ground, engine::math::Identity()))
    if (auto* effect = zone->GetComponent<GroundEffectBase>()) effect->InitByBulletData(mBulletData);
}

void BulletThrowBase::OnPoolReset() {
  BulletBase::OnPoolReset();
  durationTime = 0;
  isHitDestory = false;
}

}  // namespace game
