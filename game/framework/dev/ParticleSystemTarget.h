#pragma once
// Draws its particles into a target, the older ones faster: each frame every live particle
// moves towards the target by clamp(Speed x age^SpeedSmoothness, 0, 1) of the way.
#include "engine/core/FieldRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

class ParticleSystemTarget : public engine::Component {
 public:
  float Speed = 1;
  float SpeedSmoothness = 1;
  engine::Ref<engine::SceneObject> Target;
  engine::Ref<engine::ParticleSystem> currentParticleSystem;

  void Awake() override { currentParticleSystem = object().GetComponent<engine::ParticleSystem>(); }
  void Update() override;
  static void Fields(engine::FieldList<ParticleSystemTarget>& f) {
    f.Field("Speed", &ParticleSystemTarget::Speed).Field("SpeedSmoothness", &ParticleSystemTarget::SpeedSmoothness).Field("Target", &ParticleSystemTarget::Target);
  }
};

}  // namespace game
