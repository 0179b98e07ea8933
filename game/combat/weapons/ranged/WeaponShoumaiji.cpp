/*
 * Fires a burst whose origin and direction are fixed at the trigger. FireOneShoot copies both from
 * the muzzle into a sequence, which spawns the projectiles one after another, so a muzzle that
 * moves meanwhile does not shift the later ones.
 */
#include "game/combat/weapons/ranged/WeaponShoumaiji.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/framework/app/GameManager.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponShoumaiji>("WeaponShoumaiji");
}

bool WeaponShoumaiji::CheckCanShoot() {
  ISearchTarget* h = holder();
  return tempColdTime >= AttackCooldown && CheckHaveBullet() && h && h->CanFire() &&
         GameManager::mGameState() == GameState::Playing;
}

void WeaponShoumaiji::FireOneShoot() {
  FireTrigger(AniShoot);
  engine::Transform* muzzle = mMuzzleGo.Get();
  if (!muzzle) return;
  StartSequence(CoCreateBullet(muzzle->position(), muzzle->forward()));
}

// Both vectors are taken by value because the coroutine outlives the call that started it;
// references to the caller's temporaries would dangle after the first wait.
engine::Co WeaponShoumaiji::CoCreateBullet(engine::Vec3 position, engine::Vec3 forward) {
  co_await engine::Wait::Frame();
  const engine::Quat look = engine::math::LookRotation(forward);
  for (int i = 0; i < ShotNumber; ++i) {
    // SpreadAngle is the full width of the fan: 30 gives a yaw between -15 and +15 degrees.
    const float yaw = world().random().Range(-SpreadAngle / 2, SpreadAngle / 2);
    if (BulletBase* bullet = SpawnBullet(position, look * engine::math::Euler(0, yaw, 0))) {
      BulletData data;
      data.damage = Damage;
      data.knockBack = KnockBack;
      data.screenShake = ScreenShake;
      Launch(*bullet, data);
    }
    co_await engine::Wait::EndOfFrame();
  }
}

}  // namespace game
