/*
 * Sets a particle system's capacity and emission rate once, at start, from the object's world
 * scale along x.
 */
#include "game/combat/weapons/melee/ParticleEmissionControl.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/ParticleSystem.h"
#include "game/framework/core/GameMath.h"

#include <numbers>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<ParticleEmissionControl>("ParticleEmissionControl");
}

void ParticleEmissionControl::Start() {
  auto* ps = GetComponent<engine::ParticleSystem>();
  if (!ps) return;
  const float s = transform().lossyScale().x;
  // The scale is the disc's diameter: 2 gives pi * 1 * 1 * 33, rounded to 104.
  const int n = GameMath::RoundToInt(std::numbers::pi_v<float> * (s / 2) * (s / 2) * 33);
  ps->SetMaxParticles(n);
  // Integer division drops the remainder, so 104 particles give a rate of 10.
  ps->SetEmissionRate(static_cast<float>(n / 10));
}

}  // namespace game
