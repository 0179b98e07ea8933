#pragma once
// The hub's guide arrow: stands on the hero, turns to the next goal (the rocket gate, or the
// first building that asks for the tip, by the progress flags) and grows with the distance,
// from nothing at minDistance to double size at maxDistance. A marker stands at the goal.
// It aims anew on the listed progress flags and on every mode unlock; between those the
// goal does not change.
#include "engine/core/FieldRegistry.h"
#include "game/data/types/GameConstant.h"

#include <string>
#include <vector>

namespace game {

class MainBaseArrowTip : public engine::Component {
 public:
  engine::Ref<engine::Transform> followTrans;
  engine::Ref<engine::Transform> targetTrans;  // run time
  float minDistance = 2;
  float maxDistance = 10;
  engine::Ref<engine::SceneObject> rootGo;
  engine::Ref<engine::SceneObject> rootArrowGo;
  engine::Ref<engine::Transform> rotateLayer;
  engine::Ref<engine::Transform> scaleLayer;
  engine::Ref<engine::SceneObject> MainStageBuilding;
  // In order; each carries an IArrowTipTarget.
  std::vector<engine::Ref<engine::SceneObject>> MainBaseBuildings;
  bool isShow = false;

  static constexpr float kReaimSeconds = 0.1f;  // real time

  void ShowTip();
  void HideTip();
  void OnGameProcessFinish(std::string key);
  void OnResUpdate() {}
  void OnGameTypeUnlockEvent(GameType mode);

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;
  static void Fields(engine::FieldList<MainBaseArrowTip>& f);

 private:
  engine::Transform* ChooseTarget() const;
  void Place();
};

}  // namespace game
