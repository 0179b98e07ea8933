/*
 * Runs a throw from animation events. Start finds the relay among the parents and subscribes three
 * handlers: the start event marks the holder as attacking, the throw event launches the
 * projectile, and the finish event clears the mark and the fired flag. OnDestroy removes the same
 * three subscriptions, so a handler added in one place must be added in the other.
 */
#include "game/combat/weapons/thrown/ThrowWeaponBase.h"

#include "engine/core/World.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/weapons/thrown/ThrowAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<ThrowWeaponBase>("ThrowWeaponBase");
}

void ThrowWeaponBase::Start() {
  if (!linked() || !CheckReferences()) return;
  _throwAttackAnimationEvent = GetComponentInParent<ThrowAttackAnimationEvent>(true);
  if (!_throwAttackAnimationEvent) {
    MissingReference("ThrowAttackAnimationEvent among its parents");
    return;
  }
  Weapon::Start();
  ThrowAttackAnimationEvent* relay = _throwAttackAnimationEvent.Get();
  relay->mAttackThrowEventCalled += {this, &ThrowWeaponBase::FireOneShoot};
  relay->mAttackStartEventCalled += {this, &ThrowWeaponBase::AttackStartEvent};
  relay->mAttackFinishEventCalled += {this, &ThrowWeaponBase::AttackEndEvent};
}

void ThrowWeaponBase::OnDestroy() {
  WeaponBase::OnDestroy();
  // Start may have returned before finding a relay; there is then nothing to remove.
  if (ThrowAttackAnimationEvent* relay = _throwAttackAnimationEvent.Get()) {
    relay->mAttackThrowEventCalled -= {this, &ThrowWeaponBase::FireOneShoot};
    relay->mAttackStartEventCalled -= {this, &ThrowWeaponBase::AttackStartEvent};
    relay->mAttackFinishEventCalled -= {this, &ThrowWeaponBase::AttackEndEvent};
  }
}

void ThrowWeaponBase::FireOneShoot() {
  tempColdTime = 0;
  engine::Transform* muzzle = mMuzzleGo.Get();
  if (!muzzle) return;
  BulletBase* bullet = SpawnBullet(muzzle->position(), MuzzleRotation());
  if (!bullet) return;
  // Knockback and shake are added to this local copy, which must be complete before Launch
  // receives it.
  BulletData data = BaseBulletData();
  data.knockBack = KnockBack;
  data.screenShake = ScreenShake;
  Launch(*bullet, data);
  if (IsNeedAim) EndAimOnHit(*bullet);
}

void ThrowWeaponBase::AttackStartEvent() {
  if (ISearchTarget* h = holder()) h->SetIsAttacking(true);
}

void ThrowWeaponBase::AttackEndEvent() {
  if (ISearchTarget* h = holder()) h->SetIsAttacking(false);
  // Cleared outside the holder test, so the weapon is freed for its next throw even when it has no
  // holder.
  isAimingFired = false;
}

}  // namespace game
