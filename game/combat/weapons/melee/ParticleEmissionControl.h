#pragma once
// Sizes a particle effect by its object's scale: as many particles as its disc's area calls
// for (33 per square unit), a tenth of them emitted per second.
#include "engine/core/Component.h"

namespace game {

class ParticleEmissionControl : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
