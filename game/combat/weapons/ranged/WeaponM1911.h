#pragma once
// A pistol burst: ShotNumber projectiles bulletDelay apart, each from where the muzzle is at
// that moment, jittered by up to 5 degrees of yaw, with the attack feedback on each.
#include "engine/core/Sequence.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class WeaponM1911 : public WeaponBase {
 public:
  float bulletDelay = 0.05f;  // seconds between the projectiles of a burst

  void FireOneShoot() override;
  engine::Co CoCreateBullet();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    WeaponBase::Fields(f);
    f.Field("bulletDelay", &WeaponM1911::bulletDelay);
  }

 protected:
  virtual float YawSpread() const { return 5; }
  // One projectile of the burst is on its way.
  virtual void Launched(BulletBase& /*bullet*/) {}
};

}  // namespace game
