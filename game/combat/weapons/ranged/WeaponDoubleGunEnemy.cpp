/*
 * Splits a shot between the weapon and its animation clip. FireOneShoot raises isFiring and
 * triggers the clip, events relayed from the clip spawn the projectiles, and the end event lowers
 * the flag again. CheckCanShoot refuses while the flag is up, so one shot cannot start inside
 * another. Start must find the relay before calling InitEvent, which uses it without a null test.
 */
#include "game/combat/weapons/ranged/WeaponDoubleGunEnemy.h"

#include "engine/core/Log.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/weapons/AimLookAt.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponDoubleGunEnemy>("WeaponDoubleGunEnemy");
}

bool WeaponDoubleGunEnemy::CheckReferences() {
  // Both muzzles are required because each shoot event fires from its own. The aims are not
  // checked here, since the handlers cope without them.
  if (!LeftMuzzleGo || !RightMuzzleGo) {
    MissingReference("left and right muzzles (LeftMuzzleGo, RightMuzzleGo)");
    return false;
  }
  if (mBulletGo.empty()) {
    MissingReference("projectile template (mBulletGo)");
    return false;
  }
  if (!holderAnimator()) {
    MissingReference("holder animator");
    return false;
  }
  return true;
}

void WeaponDoubleGunEnemy::Start() {
  if (!linked() || !CheckReferences()) return;
  Weapon::Start();
  _meleeAttackAnimationEvent = GetComponentInParent<MeleeAttackAnimationEvent>(true);
  if (!_meleeAttackAnimationEvent) {
    // Without it the clip's shots never come and the first shot leaves isFiring set.
    engine::Log::Error("Need Add MeleeAttackAnimationEvent");
    return;
  }
  InitEvent();
}

void WeaponDoubleGunEnemy::OnDestroy() {
  WeaponBase::OnDestroy();
  DestroyEvent();
}

void WeaponDoubleGunEnemy::InitEvent() {
  MeleeAttackAnimationEvent* relay = _meleeAttackAnimationEvent.Get();
  relay->mShootLeftEventCalled += {this, &WeaponDoubleGunEnemy::ShootLeftEvent};
  relay->mShootRightEventCalled += {this, &WeaponDoubleGunEnemy::ShootRightEvent};
  relay->mAttackEndEventCalled += {this, &WeaponDoubleGunEnemy::AttackEndEvent};
}

bool WeaponDoubleGunEnemy::CheckCanShoot() { return WeaponBase::CheckCanShoot() && !isFiring; }

void WeaponDoubleGunEnemy::FireOneShoot() {
  // Raised before the trigger, so the flag is already up whenever the clip's events arrive.
  isFiring = true;
  FireTrigger(AniShoot);
}

void WeaponDoubleGunEnemy::ShootLeftEvent() {
  ShootReal(LeftMuzzleGo.Get());
  // The barrel is frozen even if nothing was spawned, and stays so until AttackEndEvent.
  if (AimLookAt* aim = leftAim.Get()) aim->SetEnabled(false);
}

void WeaponDoubleGunEnemy::ShootRightEvent() {
  ShootReal(RightMuzzleGo.Get());
  if (AimLookAt* aim = rightAim.Get()) aim->SetEnabled(false);
}

void WeaponDoubleGunEnemy::ShootReal(engine::Transform* muzzle) {
  if (!muzzle) return;
  BulletBase* bullet = SpawnBullet(muzzle->position(), muzzle->forward());
  if (!bullet) return;
  Launch(*bullet, BaseBulletData());
  if (IsNeedAim) EndAimOnHit(*bullet);
}

void WeaponDoubleGunEnemy::AttackEndEvent() {
  isFiring = false;
  // Both aims are enabled again whichever side fired, so a clip with just one shoot event ends in
  // the same state.
  if (AimLookAt* aim = leftAim.Get()) aim->SetEnabled(true);
  if (AimLookAt* aim = rightAim.Get()) aim->SetEnabled(true);
}

}  // namespace game
