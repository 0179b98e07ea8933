#pragma once
// Marks a speed pad's trigger volume. The boost itself comes from the pad's "Shatter" layer,
// which the race car's ramming contact turns into a speed strike; the pad only looks at who
// entered.
#include "engine/core/Component.h"
#include "engine/physics/IPhysicsListener.h"

namespace game {

class RaceSpeedUp : public engine::Component, public engine::IPhysicsListener {
 public:
  int lastEnteredLayer = -1;  // the layer of the last collider that entered

  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
