#pragma once
// The ally screen of the hub: one block per ally class (every class but the hero's own), in
// a scrolling column stacked from the top; closes through its "Hide" animation.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace game {

class UpgradeUI;

class CardUI : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> ScrollContentRectTrans;
  engine::Ref<engine::SceneObject> RoleClassItem;  // the template of a class block
  engine::Ref<engine::Button> backButton;
  engine::Ref<game::UpgradeUI> upgradeUI;
  engine::Ref<engine::Animator> animator;

  static constexpr float kColumnPadding = 50;

  void InitUI();
  void ShowUI();
  void HideUI();
  void OnHideEnd();

  void Awake() override;
  void OnEnable() override;
  static void Fields(engine::FieldList<CardUI>& f);
};

}  // namespace game
