#pragma once
// A melee weapon that sprays key projectiles while its box is open: three a frame, fanned
// within 40 degrees either side of the holder's facing, each piercing ten targets.
#include "game/combat/weapons/melee/MeleeWeaponBase.h"

namespace game {

class MeleeWeaponKeyboard : public MeleeWeaponBase {
 public:
  static constexpr int kKeysPerFrame = 3;
  static constexpr float kSpreadDegrees = 40;
  static constexpr int kPierce = 10;

  engine::PrefabRef mBulletGo;           // the key projectile
  int tempCount = 0;                     // frames counted; nothing reads it
  engine::Vec2 keyBoardDamage{1, 4};     // whole numbers in [x, y), before the bonus

  void Update() override;
  void ShootKeyBoardBullet();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MeleeWeaponBase::Fields(f);
    f.Field("mBulletGo", &MeleeWeaponKeyboard::mBulletGo).Field("keyBoardDamage", &MeleeWeaponKeyboard::keyBoardDamage);
  }
};

}  // namespace game
