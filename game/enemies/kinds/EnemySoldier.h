#pragma once
// A gunman who runs to attack range and squares up to the player: it stays upright, turning
// in the ground plane only, and fires when the target lies within attack range and less than
// 5 degrees off its facing. Its aim point sits one unit above the target.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemySoldier : public MovableEnemyBase {
 public:
  float loseTargetTime = 0;
  engine::Vec3 saveAimTargetPos{0};

  void Awake() override;

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
  }
};

}  // namespace game
