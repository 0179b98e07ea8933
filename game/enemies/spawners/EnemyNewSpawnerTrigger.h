#pragma once
// The zone that starts a stage spawner: the first collider on "Player" that enters it
// activates the spawner above it, and the zone switches itself off, so it fires once.
#include "engine/core/Component.h"
#include "engine/physics/IPhysicsListener.h"

namespace game {

class EnemyNewSpawnerTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
