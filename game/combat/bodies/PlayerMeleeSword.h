#pragma once
// The swordsman's body: the boxer's sibling without the contact branch. Letting go of the
// stick switches its ramming box on for rammingAttackTime of real time and sprints; the
// strike that follows never holds the body still.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Sequence.h"
#include "game/combat/bodies/ReleaseAttackPlayer.h"

namespace game {

class PlayerMeleeSword : public ReleaseAttackPlayer {
 public:
  bool CanFire() override;
  void ReleaseAttack() override;
  engine::Co CoReleaseAttack();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    ReleaseAttackPlayer::Fields(f);
  }

 protected:
  bool FacingAlwaysEndsStickTurn() const override { return true; }
};

}  // namespace game
