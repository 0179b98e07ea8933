#pragma once
// Gives its particle system, and every one below it, one fresh random seed when created, so
// that copies of an effect placed side by side do not look alike.
#include "engine/core/FieldRegistry.h"

namespace game {

class ParticleSystemRandomSeed : public engine::Component {
 public:
  void Awake() override;
  static void Fields(engine::FieldList<ParticleSystemRandomSeed>&) {}
};

}  // namespace game
