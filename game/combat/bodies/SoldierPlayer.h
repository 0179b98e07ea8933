#pragma once
// The soldier's body: it faces its target whenever it may fire and strafes while it does
// (the legs blend by the stick turned into the body's frame); it keeps the base fire test
// (target in range, faced within 5 degrees).
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class SoldierPlayer : public PlayerBase {
 public:
  void Update() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }
};

}  // namespace game
