#pragma once
// A gunman with a gun in each hand (its weapon fires both from one shooting clip). It chases
// to attack range like the melee soldier, but keeps its aim point on the target (1.5 above
// it) only while the target lies within 30 degrees of its facing; either gun may fire when
// the enemy may (target within attack range, less than 5 degrees off its facing). While its
// agent stands off the navigation mesh it neither loses nor turns towards its target.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemyDoubleGunMan : public MovableEnemyBase {
 public:
  static constexpr float kMarkerAngle = 30;  // degrees

  float loseTargetTime = 0;
  engine::Vec3 saveAimTargetPos{0};

  void Awake() override;
  bool CanFireToTarget(TargetType side) override;
  // The aim point on the target when it lies within 30 degrees ahead, else back home.
  void SetAimTargetPos();

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
  }
};

}  // namespace game
