#pragma once
// A contact box that is open while its object is enabled (the body switches it on for a
// charge). Its knock-back holds until the next property refresh overwrites it.
#include "game/combat/weapons/melee/MeleeWeaponBase.h"

namespace game {

class RammingWeapon : public MeleeWeaponBase {
 public:
  float knockBack = 2;

  void InitEvent() override {}
  void DestroyEvent() override {}
  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MeleeWeaponBase::Fields(f);
    f.Field("knockBack", &RammingWeapon::knockBack);
  }
};

}  // namespace game
