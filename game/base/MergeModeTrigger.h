#pragma once
// The farm gate in the hub: invites (playGo) when there is something to do on the farm
// (rescued slimes following or waiting in the pocket, diamonds enough for a new slime, or
// two farm slimes that can merge), else idles (waitGo); its ring sends the followers in.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/enemies/PatrolPath.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class MergeModeTrigger : public engine::Component {
 public:
  engine::Ref<PatrolPath> movePath;  // to the farm
  engine::Ref<engine::SceneObject> waitGo;
  engine::Ref<engine::SceneObject> playGo;

  static bool CheckCanDoSomething();
  void Triggered();

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<MergeModeTrigger>& f) {
    f.Field("movePath", &MergeModeTrigger::movePath).Field("waitGo", &MergeModeTrigger::waitGo).Field("playGo", &MergeModeTrigger::playGo);
  }

 private:
  engine::Co ShowLook();
};

}  // namespace game
