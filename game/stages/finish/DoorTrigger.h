#pragma once
// The exit door behind the reward: entering it wins the stage (a run already lost stays lost)
// and the body shrinks away.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/IPhysicsListener.h"

namespace game {

class DoorTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  void Triggered();
  void OnTriggerEnter(engine::Collider& other) override;
  static void Fields(engine::FieldList<DoorTrigger>&) {}
};

}  // namespace game
