#pragma once
// The gate stages' fail panel: on Fail it counts down from 9.99 s (a tap on the background
// skips to the next whole second) beside the run's unbanked coins and diamonds, offering a
// revive; once the count has run out (or the panel has hidden) it shows its second stage and
// later openings show that at once. Restart builds the stage's saved run again.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"

#include <string_view>
#include <vector>

namespace engine {
class Animator;
class Image;
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class FailPanel : public PanelBase {
 public:
  static constexpr std::string_view kHostScene = "GameSceneReal";

  std::vector<engine::Ref<engine::SceneObject>> stage1List;
  std::vector<engine::Ref<engine::SceneObject>> stage2List;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Animator> countDownAnimator;
  engine::Ref<engine::Image> mCountDownFillImage;
  engine::Ref<engine::Text> mCoinText;
  engine::Ref<engine::Text> mDiamondText;
  int state = 1;  // 1: counting down, 2: after it
  float countDownTime = 9.99f;
  float LeftTime = 0;
  int LastIntTime = 0;

  void OnGameStateChange(GameState state) override;
  void OnRestartClick();
  void OnRebornClick();
  void OnBgClick();
  // Animation events: the second stage has come in; the panel has hidden.
  void ChangeToState2Finish();
  void OnHideEnd();

  void Awake() override;
  void OnEnable() override;
  void Update() override;

  static void Fields(engine::FieldList<FailPanel>& f);

 private:
  void Show(const std::vector<engine::Ref<engine::SceneObject>>& list, bool on);
};

}  // namespace game
