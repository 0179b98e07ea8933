#pragma once
// The icon of a body kind on the slime screen's strip, unlocked at a level of the hero's
// slime; an unlocked icon opens the role preview. Icons laid out in a prefab carry their role
// type and unlock level and initialise themselves when created.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/types/GameConstant.h"

namespace game {

class RoleShowOnly;

class SlimeRoleTypeItem : public engine::Component {
 public:
  engine::Ref<engine::Image> ItemImage;
  engine::Ref<engine::SceneObject> mLockGo;
  game::RoleType RoleType = game::RoleType::None;
  engine::Ref<engine::Button> PropButton;
  bool isInit = false;
  int _unlockLevel = 1;
  engine::Ref<game::RoleShowOnly> RoleShowOnly;
  engine::Ref<engine::Animator> _animator;

  static constexpr float kUnlockDelaySeconds = 0.3f;

  void InitRoleTypeItem(game::RoleType roleType, int unlockLevel);
  void OnLevelUp(RoleClass roleClass);
  void OnPropClick();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<SlimeRoleTypeItem>& f);

 private:
  void UnlockIfReached();
};

}  // namespace game
