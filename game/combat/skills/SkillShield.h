#pragma once
// The shield around the controlled body: each layer absorbs one whole hit, and a missing
// layer grows back every `restoreTime` seconds of scaled time (the clock runs only while a
// layer is missing and keeps its time across hits).
#include "game/combat/skills/SkillBase.h"

#include <vector>

namespace engine {
class Animator;
}

namespace game {

class FeedbackPlayer;

class SkillShield : public SkillBase {
 public:
  int shieldNumber = 1;
  std::vector<engine::Ref<engine::SceneObject>> shieldList;  // the look of n layers at n - 1
  int currentShieldNumber = 1;
  float restoreTime = 5;
  float currentTime = 0;
  engine::Ref<engine::Animator> hitAnimator;
  engine::Ref<FeedbackPlayer> hitFeedBack;

  void InitSkill() override;
  void SkillUpdate() override;
  bool CanUseSkill() override { return currentShieldNumber > 0; }
  void UseSkill() override;
  void RefreshShield();

  static void Fields(engine::FieldList<SkillShield>& f);
};

}  // namespace game
