#pragma once
// A loose obstacle on the track: a body on the "Player" layer running into it flings it ahead
// (+z) and up.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class Rigidbody;
}

namespace game {

class RaceTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  engine::Ref<engine::Rigidbody> rig;  // its own body; looked up on creation when unset
  float f_AddForce = 10;    // velocity change along +z, m/s
  float f_AddForceUp = 10;  // velocity change upwards, m/s

  // Fetches `rig` from the own object.
  void Load();

  void Awake() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  static void Fields(engine::FieldList<RaceTrigger>& f);
};

}  // namespace game
