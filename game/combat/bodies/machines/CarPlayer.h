#pragma once
// The cars' body (car, truck, ice car): it
// steers like a vehicle in its physics step instead of walking (see VehicleSteering), stops
// dead at ground height the moment the stick is let go, plays its exhaust while it drives,
// and turns its front wheels into the curve. It never looks for targets: it fights by
// running enemies over (the ramming contact on the body).
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/bodies/machines/VehicleSteering.h"

#include <vector>

namespace engine {
class ParticleSystem;
}

namespace game {

class CarPlayer : public PlayerBase, public VehicleSteering {
 public:
  engine::Ref<engine::Transform> leftFontWheelTrans, rightFronWheelTrans;  // optional
  std::vector<engine::Ref<engine::ParticleSystem>> mMoveParticles;          // optional
  bool isParticlePlay = false;

  void FixedUpdate() override;
  void UpdateMove() override {}

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    PlayerBase::Fields(f);
    f.Field("MAX_ANGLE", &CarPlayer::MAX_ANGLE)
        .Field("leftFontWheelTrans", &CarPlayer::leftFontWheelTrans)
        .Field("rightFronWheelTrans", &CarPlayer::rightFronWheelTrans)
        .Field("mMoveParticles", &CarPlayer::mMoveParticles);
  }

 private:
  void UpdateParticles();
  void TurnWheels(float yawRate);
};

}  // namespace game
