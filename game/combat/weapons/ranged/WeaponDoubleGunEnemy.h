#pragma once
// An enemy's pair of guns whose shots come from its shooting clip: the shot starts the clip,
// the clip's shoot-left and shoot-right events each fire from their muzzle (freezing that
// barrel's tracking), and its end event frees both barrels and allows the next shot.
#include "game/combat/weapons/AimLookAt.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class MeleeAttackAnimationEvent;

class WeaponDoubleGunEnemy : public WeaponBase {
 public:
  engine::Ref<MeleeAttackAnimationEvent> _meleeAttackAnimationEvent;
  engine::Ref<engine::Transform> LeftMuzzleGo;
  engine::Ref<engine::Transform> RightMuzzleGo;
  engine::Ref<AimLookAt> leftAim;   // optional barrel tracking
  engine::Ref<AimLookAt> rightAim;
  bool isFiring = false;

  void Start() override;
  void OnDestroy() override;
  bool CheckCanShoot() override;
  void FireOneShoot() override;

  virtual void InitEvent();
  virtual void DestroyEvent() {}
  void ShootLeftEvent();
  void ShootRightEvent();
  void ShootReal(engine::Transform* muzzle);
  void AttackEndEvent();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    WeaponBase::Fields(f);
    f.Field("LeftMuzzleGo", &WeaponDoubleGunEnemy::LeftMuzzleGo)
        .Field("RightMuzzleGo", &WeaponDoubleGunEnemy::RightMuzzleGo)
        .Field("leftAim", &WeaponDoubleGunEnemy::leftAim)
        .Field("rightAim", &WeaponDoubleGunEnemy::rightAim);
  }

 protected:
  bool CheckReferences() override;
};

}  // namespace game
