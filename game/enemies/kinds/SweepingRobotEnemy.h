#pragma once
// The sweeping robot: a small machine that chases and rams. Everything about a hit counts
// twice for it (its knock-backs run twice as fast, it shakes the screen even for small
// weapons), and it may strike whenever it has a target.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class SweepingRobotEnemy : public MovableEnemyBase {
 public:
  float loseTargetTime = 0;

  void Update() override;
  bool CanFire() override { return HaveTarget(); }
  void Hit(const HitBoxData& hit) override;

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;
  void OnEnterControlled(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
  }
};

}  // namespace game
