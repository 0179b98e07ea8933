/*
 * Sets the hero's aim time and shows the target tips, then finishes at once, serving as a set-up
 * step.
 */
#include "game/stages/tutorial/StartAttachingLearning.h"

#include "engine/core/World.h"
#include "game/combat/hero/GloobPlayer.h"

namespace game {

static const bool kStartAttachingLearningReg = engine::RegisterComponent<StartAttachingLearning>("StartAttachingLearning");

void StartAttachingLearning::Fields(engine::FieldList<StartAttachingLearning>& f) {
  BaseFields(f);
  f.Field("gloobPlayer", &StartAttachingLearning::gloobPlayer).Field("mTargetTips", &StartAttachingLearning::mTargetTips);
}

void StartAttachingLearning::StartLearning() {
  if (GloobPlayer* hero = gloobPlayer.Get()) hero->AttachTime = kAttachTime;
  ShowAll(mTargetTips, true);
}

void StartAttachingLearning::Update() {
  // Finishing here and not in StartLearning keeps the finish event out of the start event's
  // handler.
  if (IsLearning) Finish();
}

}  // namespace game
