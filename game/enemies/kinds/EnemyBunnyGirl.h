#pragma once
// The bunny girl runs away from the player instead of chasing: while the steered body is
// within her search range she keeps fleeing straight away from it; outside it she stops, and
// once her agent has stopped with more than a second gone without a target she gives up.
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemyBunnyGirl : public MovableEnemyBase {
 public:
  float loseTargetTime = 0;

  void OnEnterHavingTarget(int prev) override;
  void OnUpdateHavingTarget(float dt, float timeInState) override;
  void OnEnterLoseTarget(int prev) override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    MovableEnemyBase::Fields(f);
  }
};

}  // namespace game
