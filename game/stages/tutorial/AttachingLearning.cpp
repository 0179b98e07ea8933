/*
 * Copies the hero's aim ratio into the progress fill while the lesson runs, and reports the goal
 * once the ratio reaches 1 or the hero loses control. The end event then hides the target tips.
 */
#include "game/stages/tutorial/AttachingLearning.h"

#include "engine/core/World.h"
#include "game/combat/hero/GloobPlayer.h"

namespace game {

static const bool kAttachingLearningReg = engine::RegisterComponent<AttachingLearning>("AttachingLearning");

void AttachingLearning::Fields(engine::FieldList<AttachingLearning>& f) {
  BaseFields(f);
  f.Field("gloobPlayer", &AttachingLearning::gloobPlayer)
      .Field("mTargetTips", &AttachingLearning::mTargetTips)
      .Field("mFillProgress", &AttachingLearning::mFillProgress);
}

void AttachingLearning::Awake() {
  // The base subscribes to the lesson events; without this call IsLearning would never turn true.
  LearningBase::Awake();
  if (GloobPlayer* hero = gloobPlayer.Get()) hero->IsLearning = true;
}

void AttachingLearning::Update() {
  if (!IsLearning) return;
  GloobPlayer* hero = gloobPlayer.Get();
  if (!hero) return;
  const float ratio = hero->AttachRatio();
  SetFill(mFillProgress, ratio);
  if (ratio >= 1 || !hero->IsControl) Finish();
}

void AttachingLearning::EndLearning() { ShowAll(mTargetTips, false); }

}  // namespace game
