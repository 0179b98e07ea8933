/*
 * Fires a blast in two steps: the animation trigger, the player's feedback and the muzzle effect
 * go out at once, while the pellets follow a frame later from a sequence.
 */
#include "game/combat/weapons/ranged/WeaponShotgun.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/framework/sound/Haptics.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponShotgun>("WeaponShotgun");
}

void WeaponShotgun::FireOneShoot() {
  FireTrigger(AniShoot);
  if (attackFeedback && UserType == game::UserType::Player) {
    PlayFeedback(attackFeedback);
    Haptics::Haptic(HapticTypes::MediumImpact);
  }
  StartSequence(CoCreateBullet());
  if (engine::Transform* muzzle = mMuzzleGo.Get(); muzzle && !muzzleEffectGo.empty())
    world().Instantiate(muzzleEffectGo.path, muzzle);
}

engine::Co WeaponShotgun::CoCreateBullet() {
  co_await engine::Wait::Frame();
  // No wait falls inside the loop, so one muzzle lookup serves the whole blast and the pellets
  // share an origin.
  if (engine::Transform* muzzle = mMuzzleGo.Get()) {
    engine::Random& rng = world().random();
    for (int i = 0; i < ShotNumber; ++i) {
      const float pitch = rng.Range(-5.0f, 5.0f);
      const float yaw = rng.Range(-15.0f, 15.0f);
      BulletBase* bullet = SpawnBullet(muzzle->position(), MuzzleRotation() * engine::math::Euler(pitch, yaw, 0));
      // A failed spawn costs one pellet; the rest of the blast still goes out.
      if (!bullet) continue;
      BulletData data;
      data.damage = Damage;
      data.knockBack = KnockBack;
      data.screenShake = ScreenShake;
      Launch(*bullet, data);
    }
  }
  co_await engine::Wait::Frame();
}

}  // namespace game
