#pragma once
// The jumping clown: chase-to-strike like the melee soldier, but it strikes (jumps) whenever
// the target lies within attack range, moving or not, at any angle.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemyJumpClown : public MovableEnemyBase {
 public:
  float loseTargetTime = 0;

  bool CanFire() override;

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
  }
};

}  // namespace game
