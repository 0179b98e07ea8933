#pragma once
// The icon of one role type in a class block of the ally screen: locked until the hero has
// controlled that role, marked new until the ally screen closes; an unlocked icon opens the
// role's property sheet.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

namespace game {

class UpgradeUI;

class RoleTypeItem : public engine::Component {
 public:
  engine::Ref<engine::Image> ItemImage;
  engine::Ref<engine::Text> ItemName;
  engine::Ref<engine::SceneObject> mLockGo;
  engine::Ref<engine::SceneObject> mNewGo;
  game::RoleType RoleType = game::RoleType::None;
  engine::Ref<engine::Button> PropButton;
  engine::Ref<UpgradeUI> _upgradeUI;
  bool isInit = false;

  void InitRoleTypeItem(game::RoleType roleType);
  void OnPropClick();
  void OnLockedClick();

  void Awake() override;
  void OnEnable() override;
  static void Fields(engine::FieldList<RoleTypeItem>& f);
};

}  // namespace game
