#include "game/combat/weapons/ranged/RangeWeapon.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"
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
  co_await engine::Wait::Frame();
  bulletIndex = 0;
  if (!multiBullet) {
    CreateOneBullet();
  } else if (bulletDelay == 0) {
    for (int i = 0; i < bulletNumber; ++i) CreateOneBullet();
  } else {
    for (int i = 0; i < bulletNumber; ++i) {
      CreateOneBullet();
      co_await engine::Wait::Seconds(bulletDelay);
    }
  }
  LastAttackTime = static_cast<float>(world().time().realtimeSinceStartup());
}

void RangeWeapon::CreateOneBullet() {
  engine::Transform* muzzle = mMuzzleGo.Get();
  if (!muzzle) return;
  engine::Random& rng = world().random();
  engine::Quat rot = MuzzleRotation();
  if (multiBullet && ConeShape) {
    if (EvenDistribution) {
      if (bulletNumber != 1) {
        const float yaw = ConeAngle.x * static_cast<float>(bulletIndex % bulletNumber) / static_cast<float>(bulletNumber - 1) -
                          ConeAngle.x / 2;
        rot = rot * engine::math::Euler(0, yaw, 0);
      }
    } else {
      const float pitch = rng.Range(-ConeAngle.y, ConeAngle.y);
      const float yaw = rng.Range(-ConeAngle.x, ConeAngle.x);
      rot = rot * engine::math::Euler(pitch, yaw, 0);
    }
  }
  rot = rot * engine::math::Euler(0, rng.Range(-offsetAngle, offsetAngle), 0);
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
    if (!sharedCurve_) sharedCurve_ = std::make_shared<const ValueCurve>(followCurve);
    data.IsFollow = true;
    data.followCurve = sharedCurve_;
  }
  data.knockBack = KnockBack;
  data.screenShake = ScreenShake;
  Launch(*bullet, data);
  ++bulletIndex;
}

}  // namespace game
