#pragma once
// The skin screen of the slime farm: a button per skin (one per slime level, then the four
// specials) with the chosen one marked, and the hero's farm skills with their levels in a
// fixed set of slots.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"

#include <vector>

namespace game {

class SkinItem;

class SkinPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> backButton;
  std::vector<engine::Ref<SkinItem>> skinItems;
  std::vector<engine::Ref<SkinItem>> specialSkinItems;
  // Each with the children "icon", "skillName", "level" and "lockMask".
  std::vector<engine::Ref<engine::SceneObject>> skillItems;
  engine::Ref<engine::Animator> _animator;

  void Open();
  void RefreshOnOpen();
  void Close();
  void OnHideEvent();
  void RefreshOnSelected();
  void RefreshSkill();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  static void Fields(engine::FieldList<SkinPanel>& f);
};

}  // namespace game
