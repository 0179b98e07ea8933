#pragma once
// A fighter that runs up to the player and strikes (chase-to-strike): it chases to attack
// range, turns to look at the target once it stands there, and strikes only while nearly
// still (agent speed below 1), within attack range and less than 30 degrees off its facing.
// Having lost its target for more than a second once stopped, it walks home (a path walker
// patrols again at once).
#include "game/enemies/MovableEnemyBase.h"

namespace game {

class EnemyMeleeSoldier : public MovableEnemyBase {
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
