/*
 * Flies a shell step by step and turns its first contact into an effect, a sound, a shake and a
 * splash. InitSub may replace the gravity so that an aimed shot comes down at height 0;
 * UpdateBulletMove then homes, moves and calls CheckHit with the distance covered. CheckHit sets
 * isHitDestory before exploding, which stops later moves while OnHitDestroy's short delay runs.
 */
#include "game/combat/bullets/thrown/BulletCannon.h"

#include "engine/core/PrefabPool.h"
#include "engine/core/World.h"
#include "game/combat/actor/IEnemy.h"
#include "game/framework/sound/Sound3D.h"

#include <cmath>

namespace game {

using engine::Vec3;

namespace {
const bool kRegistered = engine::RegisterComponent<BulletCannon>("BulletCannon");
}

void BulletCannon::Fields(engine::FieldList<BulletCannon>& f) {
  BulletBase::Fields(f);
  f.Field("bulletRadius", &BulletCannon::bulletRadius)
      .Field("gravity", &BulletCannon::gravity)
      .Field("mExplosionEffect", &BulletCannon::mExplosionEffect);
}

void BulletCannon::InitSub() {
  _impulseSource = GetComponent<engine::ImpulseSource>();
  if (mBulletData.isForceToTarget) CalculateGravity();
}

void BulletCannon::CalculateGravity() {
  float t = 0;
  if (!AimLevelAt(t)) return;  // straight below: the configured gravity drops it
  // Solves height + gravity * t² / 2 = 0 for a level launch, t being the flight time from
  // AimLevelAt. From height 2 with t = 0.5 it gives -2 * 2 / 0.25 = -16.
  gravity = -2 * transform().position().y / (t * t);
}

void BulletCannon::AutoScanFollowTarget() { Home(followTarget, lastHit, kScanRange); }

void BulletCannon::UpdateBulletMove() {
  if (isHitDestory) return;
  // Homing has to run before the velocity is chosen, since a small weapon's shell reads its
  // forward below.
  if (mBulletData.IsFollow) Home(followTarget, lastHit, kScanRange);
  const float dt = world().time().deltaTime();
  durationTime += dt;
  engine::Transform& t = transform();
  const float speed = std::sqrt(startVelocity.x * startVelocity.x + startVelocity.y * startVelocity.y +
                                startVelocity.z * startVelocity.z);
  // That forward was last set from the previous step, so it carries the fall of that step as well
  // as any homing turn; only the launch speed is kept as the length.
  const Vec3 velocity = mBulletData.isSmallWeapon ? t.forward() * speed : startVelocity;
  const Vec3 step(velocity.x * dt, (durationTime * gravity + velocity.y) * dt, velocity.z * dt);
  t.SetForward(step);
  t.SetPosition(t.position() + step);
  CheckHit(std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z));
}

void BulletCannon::CheckHit(float moveDistance) {
  const int n = Sweep(bulletRadius, transform().forward(), moveDistance);
  if (n == 0) return;
  isHitDestory = true;
  Explosion(transform().position(), transform().rotation());
  OnHitDestroy(0.02f);
}

void BulletCannon::Explosion(const Vec3& position, const engine::Quat& /*rot*/) {
  if (!mExplosionEffect.empty()) {
    // From the pool, back to it when its particles end.
    auto& pool = world().Service<engine::PrefabPool>();
    // The effect sits at height 0 and grows with the splash: an explosionRadius of 9 gives a scale
    // of 2. The sound and the splash use the real position.
    if (engine::SceneObject* fx = pool.Spawn(mExplosionEffect.path, Vec3(position.x, 0, position.z), engine::math::Identity()))
      fx->transform().SetLocalScale(Vec3(mBulletData.explosionRadius / 4.5f));
  }
  if (GetUserType() == UserType::Player) Sound3D::PlayEffect(position, kSound);
  if (!mBulletData.isSmallWeapon)
    if (engine::ImpulseSource* shake = _impulseSource.Get()) shake->GenerateImpulse();
  SplashRules splash;
  splash.radius = mBulletData.explosionRadius;
  splash.damage = mBulletData.explosionDamage;
  splash.smallWeaponFromData = true;
  Splash(position, splash);
}

void BulletCannon::OnPoolReset() {
  BulletBase::OnPoolReset();
  _impulseSource.Reset();
  durationTime = 0;
  isHitDestory = false;
  // A target kept here would be handed to Home on the next flight from the pool.
  followTarget.Reset();
  lastHit.Reset();
}

}  // namespace game
