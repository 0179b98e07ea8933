/*
 * Fires a burst from a sequence that spawns its first projectile a frame after the animation
 * trigger. Derived guns adjust it through two hooks: YawSpread sets the jitter, and Launched gets
 * each projectile after its launch.
 */
#include "game/combat/weapons/ranged/WeaponM1911.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponM1911>("WeaponM1911");
}

void WeaponM1911::FireOneShoot() {
  FireTrigger(AniShoot);
  StartSequence(CoCreateBullet());
}

engine::Co WeaponM1911::CoCreateBullet() {
  co_await engine::Wait::Frame();
  for (int i = 0; i < ShotNumber; ++i) {
    // The muzzle is looked up afresh after every wait, as it may have moved or gone. A round
    // without one spawns nothing but still takes its delay.
    if (engine::Transform* muzzle = mMuzzleGo.Get()) {
      const float spread = YawSpread();
      const engine::Quat rot = MuzzleRotation() * engine::math::Euler(0, world().random().Range(-spread, spread), 0);
      if (BulletBase* bullet = SpawnBullet(muzzle->position(), rot)) {
        BulletData data;
        data.damage = Damage;
        data.knockBack = KnockBack;
        data.screenShake = ScreenShake;
        Launch(*bullet, data);
        Launched(*bullet);
      }
      if (UserType == game::UserType::Player) PlayFeedback(attackFeedback);
    }
    co_await engine::Wait::Seconds(bulletDelay);
  }
}

}  // namespace game
