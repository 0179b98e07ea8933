#pragma once
// A way home from a gate stage: a player body entering it reports the run's progress and the
// hub loads.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/IPhysicsListener.h"

namespace game {

class RestTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
  static void Fields(engine::FieldList<RestTrigger>&) {}
};

// The tutorial's way out: a button or zone bound to GoToMainBase.
class RestHomeTip : public engine::Component {
 public:
  void GoToMainBase();
  void Awake() override;
  static void Fields(engine::FieldList<RestHomeTip>&) {}
};

}  // namespace game
