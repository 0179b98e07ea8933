/*
 * Fires a gun bound to one target side: the same TargetType gates the shot, picks the animation
 * trigger and is reported to the holder.
 */
#include "game/combat/weapons/ranged/WeaponDoubleGun.h"

#include "game/combat/bullets/BulletBase.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Haptics.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponDoubleGun>("WeaponDoubleGun");
}

bool WeaponDoubleGun::CheckCanShoot() {
  ISearchTarget* h = holder();
  return h && GameManager::mGameState() == GameState::Playing && tempColdTime >= AttackCooldown &&
         h->CanFireToTarget(TargetType);
}

void WeaponDoubleGun::FireOneShoot() {
  // Any type other than LeftTarget, the default OnlyTarget included, uses the right-hand trigger.
  FireTrigger(TargetType == ISearchTarget::TargetType::LeftTarget ? AniShootLeft : AniShootRight);
  if (ISearchTarget* h = holder()) h->AttackEvent(TargetType);
  engine::Transform* muzzle = mMuzzleGo.Get();
  // The trigger and the holder's event have already gone out by now; a missing muzzle skips only
  // the projectile and the feedback.
  if (!muzzle) return;
  if (BulletBase* bullet = SpawnBullet(muzzle->position(), MuzzleRotation())) {
    Launch(*bullet, BaseBulletData());
    if (IsNeedAim) EndAimOnHit(*bullet);
  }
  if (attackFeedback) {
    PlayFeedback(attackFeedback);
    Haptics::Haptic(HapticTypes::RigidImpact);
  }
}

}  // namespace game
