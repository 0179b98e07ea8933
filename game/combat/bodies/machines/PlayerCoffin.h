#pragma once
// The coffin's body: it steers like a car (without wheels or exhaust) and walks the mummies
// that carry it while the stick is held. It never looks for targets: it rams.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/bodies/machines/VehicleSteering.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class PlayerCoffin : public PlayerBase, public VehicleSteering {
 public:
  std::vector<engine::Ref<engine::Animator>> mummyAnimators;  // optional

  void FixedUpdate() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("MAX_ANGLE", &PlayerCoffin::MAX_ANGLE).Field("mummyAnimators", &PlayerCoffin::mummyAnimators);
  }
};

}  // namespace game
