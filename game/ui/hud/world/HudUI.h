#pragma once
// The small health bar floating over an actor (the hero, each taken-over body, each enemy).
// It sits beside its actor under the actor's root: it takes the first health and the first
// property holder among its parent's children, and is an enemy bar when that actor is an
// enemy. It faces the camera and rides above the actor in every game state, and goes when
// the actor goes. Enemy bars show only after a change and fade out 3 s after the last one
// (unless always shown); a taken-over body's bar also counts down its control seconds, and
// in the Race mode shows a combo counter.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"
#include "game/ui/HudBase.h"
#include "game/ui/hud/world/HudFollow.h"
#include "game/ui/hud/world/IHudUI.h"

namespace game {

class IHealth;

class HudUI : public HudBase, public IHudUI {
 public:
  static constexpr float kSubFillSeconds = 1;
  static constexpr float kComboOffSeconds = 0.3f;  // real time

  engine::Ref<engine::Text> mLevelNumberText;  // may be empty
  engine::Ref<engine::Image> mHpFillImage;
  engine::Ref<engine::Image> mHpSubFillImage;
  engine::Ref<engine::SceneObject> hpRootGo;
  engine::Ref<engine::CanvasGroup> hpCanvasGroup;
  engine::Ref<IHealth> _iHealth;
  UserType _userType = UserType::Player;
  engine::Ref<engine::Transform> followTrans;
  float hideTime = 3;  // seconds of scaled time an enemy bar stays after a change
  bool isShow = true;
  float savePosY = 0;
  float tempHideTime = 0;
  engine::Ref<engine::SceneObject> timeRootGo;
  engine::Ref<engine::Text> mTimeText;
  engine::Ref<engine::Text> tx_combo;
  engine::Ref<engine::Animator> an_combo;
  bool isEnemyAlwaysShow = false;
  bool isInitLevel = false;
  bool IsTimeShow = false;

  // --- IHudUI -----------------------------------------------------------------------
  void Show() override;
  void Hide(bool withAni) override;
  void UpdateHealth(bool withAni) override;
  void ShowTime(float ratio, float leftTime) override;
  void UpdateTime(float ratio, float leftTime) override;
  void HideTime() override;
  void AlwaysShow() override;
  void UpdateLevel() override;
  void ShowCombo(int count) override;
  void HideCombo() override;
  void UpdateProperty(float) override {}

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  static void Fields(engine::FieldList<HudUI>& f);

 private:
  void WriteLevel();
  void SetFills(bool withAni);
  HudCamera mainCamera_;
  int shownSeconds_ = -1;
};

}  // namespace game
