#pragma once
// A hub zone without a fill: it fires as the player steps in, and runs TriggerOff when the
// player leaves after that.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/ui/UiTypes.h"

#include <vector>

namespace game {

class BaseTriggerNew : public engine::Component, public engine::IPhysicsListener {
 public:
  std::vector<engine::UiCall> Triggered;
  std::vector<engine::UiCall> TriggerOff;

  bool IsInTrigger() const { return isInTrigger_; }
  bool IsTriggered() const { return isTriggered_; }
  void TriggerOffEvent();

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  static void Fields(engine::FieldList<BaseTriggerNew>& f) {
    f.Field("Triggered", &BaseTriggerNew::Triggered).Field("TriggerOff", &BaseTriggerNew::TriggerOff);
  }

 private:
  bool isInTrigger_ = false;
  bool isTriggered_ = false;
};

}  // namespace game
