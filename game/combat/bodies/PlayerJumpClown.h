#pragma once
// The jumping bodies (clown, worker): they turn to their target only while standing, and
// jump at it whenever it is in reach, whichever way they face.
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerJumpClown : public PlayerBase {
 public:
  void Update() override;
  bool CanFire() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }
};

}  // namespace game
