/*
 * Ties an enemy thrower's shot to the throw event of the melee relay above it in the hierarchy.
 * Start subscribes FireOneShoot once the references are found, each event then spawns and launches
 * one projectile, and OnDestroy unsubscribes.
 */
#include "game/combat/weapons/thrown/ThrowEnemyWeapon.h"

#include "engine/core/World.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<ThrowEnemyWeapon>("ThrowEnemyWeapon");
}

void ThrowEnemyWeapon::Start() {
  if (!linked() || !CheckReferences()) return;
  _throwAttackAnimationEvent = GetComponentInParent<MeleeAttackAnimationEvent>(true);
  if (!_throwAttackAnimationEvent) {
    MissingReference("MeleeAttackAnimationEvent among its parents");
    return;
  }
  Weapon::Start();
  _throwAttackAnimationEvent->mThrowEventCalled += {this, &ThrowEnemyWeapon::FireOneShoot};
}

void ThrowEnemyWeapon::OnDestroy() {
  WeaponBase::OnDestroy();
  // The relay is still unset when Start returned early, so it is tested before unsubscribing.
  if (MeleeAttackAnimationEvent* relay = _throwAttackAnimationEvent.Get())
    relay->mThrowEventCalled -= {this, &ThrowEnemyWeapon::FireOneShoot};
}

void ThrowEnemyWeapon::FireOneShoot() {
  // Reset ahead of the muzzle and bullet checks, so the counter restarts even when nothing is
  // thrown.
  tempColdTime = 0;
  engine::Transform* muzzle = mMuzzleGo.Get();
  if (!muzzle) return;
  BulletBase* bullet = SpawnBullet(muzzle->position(), MuzzleRotation());
  if (!bullet) return;
  Launch(*bullet, BaseBulletData());
  if (IsNeedAim) EndAimOnHit(*bullet);
}

}  // namespace game
