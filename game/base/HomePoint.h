#pragma once
// Where the hero appears in the hub: hidden at first, it pops back 1.5 s (real time) later,
// and once the farm is open the rescued slimes that follow it walk off to the farm. Its ring
// shows the close camera, the property panel and the chapter bar.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/enemies/PatrolPath.h"
#include "game/ui/screens/props/PropLevelUpPanel.h"

#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class HomePoint : public engine::Component {
 public:
  static constexpr float kShowDelay = 1.5f;  // real seconds

  engine::Ref<engine::SceneObject> nearCamera;
  engine::Ref<PropLevelUpPanel> propLevelUpPanel;
  engine::Ref<engine::Transform> stageProgressTrans;
  std::vector<engine::Ref<PatrolPath>> movePathList;  // the walks to the farm gate
  int triggerNumber = 0;

  void Trigger();
  void TriggerOff();

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<HomePoint>& f) {
    f.Field("nearCamera", &HomePoint::nearCamera)
        .Field("propLevelUpPanel", &HomePoint::propLevelUpPanel)
        .Field("stageProgressTrans", &HomePoint::stageProgressTrans)
        .Field("movePathList", &HomePoint::movePathList);
  }

 private:
  void ShowPlayer();
};

}  // namespace game
