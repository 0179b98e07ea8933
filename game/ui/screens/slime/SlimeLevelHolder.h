#pragma once
// A level milestone on the slime screen's strip: its lock plays its unlock (the lock's
// animator, off until then) at the level-up of the hero's slime that reaches its level.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "game/data/types/GameConstant.h"

namespace game {

class SlimeLevelHolder : public engine::Component {
 public:
  int _level = 1;
  engine::Ref<engine::SceneObject> LockGo;
  engine::Ref<engine::Animator> LockAnimator;

  void OnLevelUp(RoleClass roleClass);

  void OnEnable() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<SlimeLevelHolder>& f);
};

}  // namespace game
