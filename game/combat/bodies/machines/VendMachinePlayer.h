#pragma once
// The vending machine's body (and the garbage can's): it walks with the stick, spits cans at
// any target in reach whichever way it faces, and blows its airflow for as long as it may
// fire (started and stopped once, never restarted while it keeps firing).
//
// The airflow is required: a body without it logs once and never fires.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/PlayerBase.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class VendMachinePlayer : public PlayerBase {
 public:
  engine::Ref<engine::ParticleSystem> qiliuEffect;  // the airflow
  bool isPlayQiliuEffect = false;

  void Awake() override;
  void Update() override;
  void StartMoving() override;
  void EndMoving() override;
  void UpdateMove() override;
  bool CanFire() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("qiliuEffect", &VendMachinePlayer::qiliuEffect);
  }

 private:
  void SetMoving(bool moving);
  bool hasAirflow_ = false;
};

}  // namespace game
