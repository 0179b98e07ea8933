#pragma once
// One of the boss part's chests: touched while the player holds the key, it spends the key
// and opens; at the end of its opening it throws the stage's reward over a set time, then
// hides and shows the exit.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class Animator;
}

namespace game {

class ChestTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  engine::Ref<engine::Animator> animator;
  bool isTriggered = false;

  void Triggered();
  // The end of the "Open" animation.
  void ChestOpened();

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<ChestTrigger>&) {}

 private:
  void Finish(float afterSeconds);
  bool opened_ = false;
};

}  // namespace game
