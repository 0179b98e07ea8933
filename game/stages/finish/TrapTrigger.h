#pragma once
// A trap of a stage: the first player (or enemy, as it is set) that walks into it springs it
// once; what it does is its feedback player's.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/physics/IPhysicsListener.h"

namespace engine {
class Collider;
}  // namespace engine

namespace game {

class FeedbackPlayer;

class TrapTrigger : public engine::Component, public engine::IPhysicsListener {
 public:
  bool TriggerByPlayer = true;
  bool TriggerByEnemy = false;
  engine::Ref<FeedbackPlayer> feedback;
  bool IsTriggerd = false;

  void Awake() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Fields(engine::FieldList<TrapTrigger>& f) {
    f.Field("TriggerByPlayer", &TrapTrigger::TriggerByPlayer)
        .Field("TriggerByEnemy", &TrapTrigger::TriggerByEnemy)
        .Field("feedback", &TrapTrigger::feedback);
  }

 private:
  engine::Ref<engine::Collider> collider_;
};

}  // namespace game
