#pragma once
// The prompt shown while the player stands at an upgrade building.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class UpgradeTriggerUI : public engine::Component {
 public:
  engine::Ref<engine::Animator> _animator;
  static constexpr const char* AniHashShow = "Show";

  void Show();
  void Hide();

  void Awake() override;
  static void Fields(engine::FieldList<UpgradeTriggerUI>&) {}
};

}  // namespace game
