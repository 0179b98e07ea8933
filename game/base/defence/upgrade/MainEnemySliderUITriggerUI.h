#pragma once
// The kill bar of the current batch on the hub's trigger canvas, shown while the player
// stands in the kill-bar ring; the defence sets its fill (kills of the batch / batch size).
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/base/defence/IDefencePanel.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace game {

class MainEnemySliderUITriggerUI : public engine::Component, public IDefencePanel {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::SceneObject> go_Fill;
  engine::Ref<engine::Image> img_Fill;
  bool isShow = false;

  void Show() override;
  void Hide() override;
  void SetFill(float fill) override;

  void Awake() override;
  static void Fields(engine::FieldList<MainEnemySliderUITriggerUI>& f);
};

}  // namespace game
