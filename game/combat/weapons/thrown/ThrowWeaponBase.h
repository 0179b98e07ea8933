#pragma once
// The thrower of the hero's bodies: it aims like every projectile weapon, but reaching the
// aim time only starts the throw animation; the clip's throw event lets the projectile go,
// flying to the aim point. The clip's finish lets a thrower whose target is still held, and
// whose projectile has not hit yet, throw again at once; a hit ends the aim, and the next
// one waits for the cooldown.
//
// Without AimTime it throws straight from the per-frame check, with no animation.
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class ThrowAttackAnimationEvent;

class ThrowWeaponBase : public WeaponBase {
 public:
  engine::Ref<ThrowAttackAnimationEvent> _throwAttackAnimationEvent;

  void Start() override;
  void OnDestroy() override;
  void FireOneShoot() override;

  void AttackStartEvent();
  void AttackEndEvent();

 protected:
  // The aim time has run out: start the throw animation.
  void AimedShot() override { FireTrigger(AniShoot); }
};

}  // namespace game
