#pragma once
// The popup that presents, one after the other, the role types the hero has newly
// controlled: OK unlocks the shown one (once) and plays "Next" while more wait, else "Hide".
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

namespace game {

class UIModelControl;

class UnlockNewRoleUI : public engine::Component {
 public:
  engine::Ref<UIModelControl> uiModelControl;
  engine::Ref<engine::Button> okButton;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Animator> animator;
  RoleType currentRoleType = RoleType::None;

  static constexpr float kDelaySeconds = 2;

  void Show();
  void DelayShow();
  void SetNewRole();
  void OnOKClick();
  void ChangeEvent();
  void OnHideEnd();

  void Awake() override;
  static void Fields(engine::FieldList<UnlockNewRoleUI>& f);

 private:
  void PlayHide();
  bool answered_ = false;  // OK already taken for the shown role
  bool hiding_ = false;
};

}  // namespace game
