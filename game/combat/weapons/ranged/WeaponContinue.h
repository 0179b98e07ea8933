#pragma once
// A stream weapon (a water jet, a flame): it streams while its tank lasts and refills while
// idle. A full tank streams for DurationTime seconds; an empty one refills in AttackCooldown
// seconds and may start again once half full.
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class WeaponContinue : public WeaponBase {
 public:
  engine::Ref<BulletContinueBase> continueBullet;  // the weapon's stream
  bool isFiring = false;
  float leftTimeRatio = 1;  // the tank, 0..1

  void Start() override;
  void Update() override;
  void CheckStart();
  void CheckStop();
  void StartContinueShoot(const BulletData& data) override;
  void StopContinueShoot() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    WeaponBase::Fields(f);
    f.Field("continueBullet", &WeaponContinue::continueBullet);
  }

 protected:
  bool CheckReferences() override;

 private:
  // The tank's change over `dt`; a zero time drains or fills it at once.
  static float Rate(float dt, float seconds);
};

}  // namespace game
