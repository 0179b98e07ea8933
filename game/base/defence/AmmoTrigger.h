#pragma once
// A feeding zone that hears one layer: the depot's and each tower's, one for the hero's layer
// and one for the reload robot's. A collider of that layer stepping in runs Triggered (soft
// tap, the calls, then the selection tick); one of that layer stepping out after a firing
// runs TriggerOff. The calls are bound in the scene:
//
//   { "type": "AmmoTrigger", "layerMask": 8,
//     "Triggered": [ { "target": {"ref": ""}, "message": "OnTriggeredArmorzone" } ], ... }
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace game {

class AmmoTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  int layerMask = 0;  // a layer number, not a mask: only that one layer is heard
  std::vector<engine::UiCall> Triggered;
  std::vector<engine::UiCall> TriggerOff;
  bool IsInTrigger = false;
  bool IsTriggered = false;

  void TriggerEvent();
  // Runs TriggerOff when the zone has fired; the flags stay as they are.
  void TriggerOffEvent();

  void OnEnable() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  static void Fields(engine::FieldList<AmmoTrigger>& f);
};

}  // namespace game
