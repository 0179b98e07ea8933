#pragma once
// A shooter that runs to attack range and fires from wherever it stands (scientists,
// flamethrower troopers, gas robots...): its aim point sits half a unit above the target, it
// turns to look straight at the target (tilting up or down), and it may fire at any angle.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemyRange : public MovableEnemyBase {
 public:
  float loseTargetTime = 0;
  engine::Vec3 saveAimTargetPos{0};

  void Awake() override;
  // A target within attack range (no aim angle).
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
