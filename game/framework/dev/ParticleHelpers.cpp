// Particle helpers of the effect objects.
#include "engine/core/World.h"
#include "game/framework/dev/ParticleSystemRandomSeed.h"
#include "game/framework/dev/ParticleSystemTarget.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace game {

static const bool kParticleSystemRandomSeedReg = engine::RegisterComponent<ParticleSystemRandomSeed>("ParticleSystemRandomSeed");
static const bool kParticleSystemTargetReg = engine::RegisterComponent<ParticleSystemTarget>("ParticleSystemTarget");

void ParticleSystemRandomSeed::Awake() {
  const uint32_t seed = static_cast<uint32_t>(QuindleUtils::RandomInt(1, 49999));
  std::vector<engine::ParticleSystem*> systems;
  object().GetComponentsInChildren<engine::ParticleSystem>(systems, true);
  // Every system is stopped before the first is seeded and played, so none restarts while another
  // of the group still runs on its old seed.
  for (engine::ParticleSystem* ps : systems) ps->Stop(true);
  for (engine::ParticleSystem* ps : systems) {
    ps->SetRandomSeed(seed);
    ps->Play();
  }
}

void ParticleSystemTarget::Update() {
  engine::ParticleSystem* ps = currentParticleSystem.Get();
  engine::SceneObject* target = Target.Get();
  if (!ps || !target || !ps->IsAlive()) return;
  const engine::Vec3 scale = ps->transform().lossyScale();
  // Particle positions are held in the system's simulation space, so the target's position is
  // turned into local space unless the system simulates in world space.
  engine::Vec3 goal = ps->simulationSpace == engine::ParticleSimulationSpace::World
                          ? target->transform().position()
                          : ps->transform().InverseTransformPoint(target->transform().position());
  goal *= scale;
  for (engine::Particle& p : ps->mutableParticles()) {
    // With Speed and SpeedSmoothness at 1, a particle aged 0.25 covers a quarter of the remaining
    // distance in this update; from age 1 on it lands on the goal.
    const float t = std::clamp(Speed * std::pow(p.age, SpeedSmoothness), 0.0f, 1.0f);
    p.position += (goal - p.position) * t;
  }
}

}  // namespace game
