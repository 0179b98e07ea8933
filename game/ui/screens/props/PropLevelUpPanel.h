#pragma once
// The panel of the hero's property buttons: it shows on the rest parts of main stages from
// stage level 2 on (not on the start part) and at the base's home point from level 3 on,
// pushes the control panel up while shown, and guides the player to the first purchase once.
#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class PropLevelUpPanel : public engine::Component {
 public:
  engine::Ref<engine::Animator> _animator;
  bool isShowGuide = false;

  static constexpr const char* AniHashShow = "Show";
  static constexpr const char* AniHashShowGuide = "GuideShow";

  void ActiveLevelPart();
  void ShowByActiveLevel();
  void ShowByTrigger();
  void Hide();
  void ShowGuide();
  void HideGuide();

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<PropLevelUpPanel>&) {}

 private:
  bool guideShown_ = false;
};

}  // namespace game
