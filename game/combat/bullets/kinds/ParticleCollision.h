#pragma once
// On a stream's particle object: hands every particle collision with an object of the
// stream's side to the stream (the BulletContinueBase among its parents).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

class BulletContinueBase;

class ParticleCollision : public engine::Component, public engine::IParticleCollisionHandler {
 public:
  engine::Ref<BulletContinueBase> _bulletContinueBase;

  void Awake() override;
  void OnParticleCollision(engine::SceneObject& other) override;
};

}  // namespace game
