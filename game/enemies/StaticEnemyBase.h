#pragma once
// The family of props that never move or attack (a garbage can, a fire hydrant, a truck, a
// vending machine, parked cars, a chomper): they stand upright where they were placed, can be
// destroyed and can be taken over as bodies. Their state machine sits in Patrol, which does
// nothing for them, so they never search or attack; hits without a damage type are ignored;
// weapons never pick them and their death or take-over counts no kill, but the hero can
// swallow them.
#include "game/enemies/EnemyBase.h"

namespace game {

class StaticEnemyBase : public EnemyBase {
 public:
  bool IsStaticKind() const override { return true; }

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    EnemyBase::Fields(f);
  }
};

}  // namespace game
