#pragma once
// The gunmen's body: faces and strafes like the soldier, and remembers where its target
// stood when it last faced it; it fires while that remembered place is in range, whichever
// way the body points.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

class PlayerRange : public PlayerBase {
 public:
  engine::Vec3 targetPos{0};  // the target's position when last faced

  void Update() override;
  bool CanFire() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
  }
};

}  // namespace game
