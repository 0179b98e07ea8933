/*
 * Keeps a count of shield layers that UseSkill() lowers and SkillUpdate() raises back up to
 * shieldNumber, with RefreshShield() called after each change to show the matching look.
 * InitSkill() loads the counts and regrowth time for the skill level, and leaves the fields as
 * they are when the configuration or its entry is missing.
 */
#include "game/combat/skills/SkillShield.h"

#include "game/combat/skills/SkillShieldConfig.h"
#include "game/framework/sound/FeedbackPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"

namespace game {

static const bool kSkillShieldReg = engine::RegisterComponent<SkillShield>("SkillShield");

void SkillShield::Fields(engine::FieldList<SkillShield>& f) {
  BaseFields(f);
  f.Field("shieldNumber", &SkillShield::shieldNumber)
      .Field("shieldList", &SkillShield::shieldList)
      .Field("currentShieldNumber", &SkillShield::currentShieldNumber)
      .Field("restoreTime", &SkillShield::restoreTime)
      .Field("hitAnimator", &SkillShield::hitAnimator)
      .Field("hitFeedBack", &SkillShield::hitFeedBack);
}

void SkillShield::InitSkill() {
  const auto* config = dynamic_cast<const SkillShieldConfig*>(baseSkillConfig);
  if (!config) return;
  const SkillShieldConfig::ShieldProp* prop = config->PropOfLevel(skillLevel);
  if (!prop) return;
  shieldNumber = prop->shieldNumber;
  currentShieldNumber = prop->shieldNumber;
  restoreTime = prop->restoreTime;
  RefreshShield();
}

void SkillShield::RefreshShield() {
  // A count of 2 shows shieldList[1] and hides the others; a count of 0 hides them all.
  for (size_t n = 1; n <= shieldList.size(); ++n)
    if (engine::SceneObject* look = shieldList[n - 1].Get()) look->SetActive(static_cast<int>(n) == currentShieldNumber);
}

void SkillShield::SkillUpdate() {
  if (currentShieldNumber >= shieldNumber) return;
  currentTime += world().time().deltaTime();
  if (currentTime < restoreTime) return;
  // Time beyond restoreTime is dropped, so one call restores at most one layer.
  currentTime = 0;
  ++currentShieldNumber;
  RefreshShield();
}

void SkillShield::UseSkill() {
  // Precondition: CanUseSkill() is true, otherwise the count goes below 0.
  --currentShieldNumber;
  if (engine::Animator* a = hitAnimator.Get()) a->SetTrigger("Hit");
  if (FeedbackPlayer* f = hitFeedBack.Get()) f->PlayFeedbacks(transform().position());
  RefreshShield();
}

}  // namespace game
