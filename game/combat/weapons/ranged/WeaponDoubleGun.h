#pragma once
// One of a body's two guns: it fires at its own side's target (left or right) and tells the
// holder which side fired. Enemies cannot hold it (they have no sides to ask about).
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class WeaponDoubleGun : public WeaponBase {
 public:
  static constexpr std::string_view AniShootLeft = "ShootLeft";
  static constexpr std::string_view AniShootRight = "ShootRight";

  ISearchTarget::TargetType TargetType = ISearchTarget::TargetType::OnlyTarget;

  bool CheckCanShoot() override;
  void FireOneShoot() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    WeaponBase::Fields(f);
    f.Field("TargetType", &WeaponDoubleGun::TargetType);
  }
};

}  // namespace game
