#pragma once
// A bottle thrower that keeps its distance: it throws when the target lies strictly between
// AttackMinRange and its attack range, less than 10 degrees off its facing; when the target
// comes nearer than AttackMinRange while it is not aiming, it walks AttackMinRange away
// (LeavingTarget) and then resumes the chase. While aiming it turns at a quarter of its usual
// rate, and it keeps its target. Its aim point sits half a unit above the target.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemyMolotovTrooper : public MovableEnemyBase {
 public:
  float loseTargetTime = 0;
  float AttackMinRange = 0;

  bool CanFire() override;
  void InitProperty() override;
  void UpdateProperty() override;

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLeavingTarget(int prev) override;
  void OnUpdateLeavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
  }

 private:
  void ReadMinRange();
  void HeadAway();
};

}  // namespace game
