#pragma once
// The health bar with level number over an attacker of the city: the main fill jumps, the
// trailing fill drains after it in 1 s. It follows its attacker and goes with it.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/HudBase.h"
#include "game/ui/hud/world/HudFollow.h"

namespace game {

class HudUIMainEnemy : public HudBase {
 public:
  engine::Ref<engine::Text> mLevelNumberText;
  engine::Ref<engine::Image> mHpFillImage;
  engine::Ref<engine::Image> mHpSubFillImage;
  engine::Ref<engine::SceneObject> hpRootGo;
  engine::Ref<engine::CanvasGroup> hpCanvasGroup;
  engine::Ref<engine::Transform> followTrans;
  float savePosY = 0;
  bool isShow = true;

  static constexpr float kSubFillSeconds = 1;

  void InitLevel(int level);
  void InitHp(int hp, int maxHp);
  void UpdateHealth(int hp, int maxHp);
  void Show();
  void Hide(bool withAni);

  void Awake() override;
  void LateUpdate() override;
  static void Fields(engine::FieldList<HudUIMainEnemy>& f);

 private:
  HudCamera camera_;
};

// The trailing fill: stops its running drain and drains to `to` in `seconds` (0: at once).
void DrainFill(engine::Image* fill, float to, float seconds);

}  // namespace game
