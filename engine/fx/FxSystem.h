#pragma once
// Steps particle systems and trails after LateUpdate (Phase::PostLate) and holds the
// collision world particles test against.
#include "engine/core/World.h"
#include "engine/fx/FxCollision.h"

#include <vector>

namespace engine {

class ParticleSystem;
class TrailRenderer;

class FxSystem : public WorldService {
 public:
  explicit FxSystem(World& world);

  // Not owned; nullptr: particles collide with nothing. Starts as the physics-backed one.
  void SetCollisionWorld(IFxCollisionWorld* world) { collisions_ = world; }
  IFxCollisionWorld* collisionWorld() const { return collisions_; }

  // Playing systems, for tests and the debug overlay.
  std::vector<ParticleSystem*> PlayingSystems() const;
  const std::vector<ParticleSystem*>& systems() const { return systems_; }

  void Register(ParticleSystem* p);
  void Unregister(ParticleSystem* p);
  void Register(TrailRenderer* t);
  void Unregister(TrailRenderer* t);

  void OnPhase(Phase phase, float dt) override;

 private:
  World& world_;
  IFxCollisionWorld* collisions_ = nullptr;
  std::vector<ParticleSystem*> systems_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ParticleSystem*> stepping_;
};

}  // namespace engine
