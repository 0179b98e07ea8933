#pragma once
// The thrower of enemy bodies, driven by the throw event of the melee relay: one throw per
// aim cycle, which ends when the projectile hits or the holder loses its target.
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class MeleeAttackAnimationEvent;

class ThrowEnemyWeapon : public WeaponBase {
 public:
  engine::Ref<MeleeAttackAnimationEvent> _throwAttackAnimationEvent;

  void Start() override;
  void OnDestroy() override;
  void FireOneShoot() override;

 protected:
  // The aim time has run out: start the throw animation.
  void AimedShot() override { FireTrigger(AniShoot); }
};

}  // namespace game
