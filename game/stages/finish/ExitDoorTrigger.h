#pragma once
// The exit door's lit look: once switched on it shows its lit model instead of the dark one.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class ExitDoorTrigger : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> mTriggerOnGo;
  engine::Ref<engine::SceneObject> mTriggerOffGo;
  bool isTriggerOn = false;

  void TriggerOn();

  void Awake() override;
  static void Fields(engine::FieldList<ExitDoorTrigger>& f) {
    f.Field("mTriggerOnGo", &ExitDoorTrigger::mTriggerOnGo).Field("mTriggerOffGo", &ExitDoorTrigger::mTriggerOffGo);
  }
};

}  // namespace game
