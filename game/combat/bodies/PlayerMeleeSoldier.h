#pragma once
// The body of most fighters on foot: it faces its target whenever it may fire (while moving
// too, unless the release-attack setting holds fire while the stick is held), and strikes
// when the target is in reach and anywhere in front of its weapon. The clown, the vertical
// striker and the bunny girl are this body under their own names.
#include "engine/core/FieldRegistry.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerMeleeSoldier : public PlayerBase {
 public:
  void Update() override;
  bool CanFire() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }
};

}  // namespace game
