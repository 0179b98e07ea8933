#pragma once
// The role shop of the hub: the special roles for crystal cards, cheapest first, then three
// locked places for roles to come; the chosen role's model, name and description.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

#include <vector>

namespace game {

class ShopRoleItem;
class UIModelControl;

class ShopUI : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> shopRoleItem;
  engine::Ref<engine::SceneObject> lockedRoleItem;
  engine::Ref<engine::Button> backButton;
  engine::Ref<engine::RectTransform> ScrollContentRectTrans;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Text> chooseItemName;
  engine::Ref<engine::Text> chooseItemDesc;
  engine::Ref<engine::SceneObject> mModelIconGo;
  std::vector<engine::Ref<ShopRoleItem>> shopRoleItems;
  engine::Ref<UIModelControl> _uiModelControl;

  static constexpr int kPlaceholders = 3;
  static constexpr float kListTop = -150;

  void InitUI();
  void ShowUI();
  void HideUI();
  void OnHideEnd();
  void ChooseItem(RoleType roleType);

  void Awake() override;
  void OnEnable() override;
  static void Fields(engine::FieldList<ShopUI>& f);
};

}  // namespace game
