#pragma once
// The robots' body (sweeping, chainsaw, gas): the plainest kind. It turns to its target
// while standing and fires whenever it has one; its weapon's own reach decides the rest.
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerSweepingRobot : public PlayerBase {
 public:
  void Update() override;
  bool CanFire() override { return HaveTarget(); }

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }
};

}  // namespace game
