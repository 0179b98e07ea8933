#pragma once
// A small popup that shows one role's model and name (the body kinds of the slime screen).
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

namespace game {

class UIModelControl;

class RoleShowOnly : public engine::Component {
 public:
  engine::Ref<UIModelControl> uiModelControl;
  engine::Ref<engine::Button> okButton;
  engine::Ref<engine::Text> nameText;
  engine::Ref<engine::Animator> animator;
  RoleType currentRoleType = RoleType::None;

  void Show(RoleType roleType);
  void OnOKClick();
  void OnHideEnd();

  void Awake() override;
  static void Fields(engine::FieldList<RoleShowOnly>& f);
};

}  // namespace game
