#pragma once
// The chomper's body: it turns to its target only while standing, and bites when the target
// is in reach and anywhere in front of its jaws.
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerChomper : public PlayerBase {
 public:
  void Update() override;
  bool CanFire() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }
};

}  // namespace game
