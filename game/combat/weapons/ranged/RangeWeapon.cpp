/*
 * Fires configurable shots in three stages: FireOneShoot triggers the animation and starts a
 * sequence, Volley times the projectiles, and CreateOneBullet aims, loads and launches one of
 * them. They share bulletIndex, which Volley resets and each launch advances, so it picks the
 * projectile's place in an even fan.
 */
#include "game/combat/weapons/ranged/RangeWeapon.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/weapons/ranged/Volley.h"
#include "game/framework/core/GameMath.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<RangeWeapon>("RangeWeapon");
}

void RangeWeapon::FireOneShoot() {
  FireTrigger(AniShoot);
  StartSequence(CoCreateBullet());
}

engine::Co RangeWeapon::CoCreateBullet() {
  co_await Volley::Fire(bulletIndex, multiBullet, bulletNumber, bulletDelay, [this] { CreateOneBullet(); });
  LastAttackTime = static_cast<float>(world().time().realtimeSinceStartup());
}

void RangeWeapon::CreateOneBullet() {
  engine::Transform* muzzle = mMuzzleGo.Get();
  if (!muzzle) return;
  const Volley::Spread spread{multiBullet, bulletNumber, ConeShape, ConeAngle, EvenDistribution, offsetAngle};
  const engine::Quat rot = Volley::Rotation(MuzzleRotation(), spread, bulletIndex, world().random());
  BulletBase* bullet = SpawnBullet(muzzle->position(), rot);
  if (!bullet) return;
  BulletData data;
  data.damage = GameMath::RoundToInt(dmgRatio * static_cast<float>(Damage));
  if (IsExplosion) {
    data.explosionDamage = GameMath::RoundToInt(ExplosionDamageRatio * static_cast<float>(ExplosionDamage));
    data.explosionRadius = ExplosionRadius;
  }
  data.PierceTime = IsPierce ? PierceNumber : 0;
  if (IsFollow) {
    // The curve is copied on the first homing shot and shared from then on, so later changes to
    // followCurve do not reach new projectiles. Shared ownership lets a projectile keep the curve
    // after the weapon is gone.
    if (!sharedCurve_) sharedCurve_ = std::make_shared<const ValueCurve>(followCurve);
    data.IsFollow = true;
    data.followCurve = sharedCurve_;
  }
  data.knockBack = KnockBack;
  data.screenShake = ScreenShake;
  Launch(*bullet, data);
  // Reached only after a launch, so a failed spawn leaves its place in the fan to the next
  // projectile.
  ++bulletIndex;
}

}  // namespace game
