/*
 * Adds up frame time while the hero is moving and finishes the lesson when the sum reaches
 * needMoveTime. Standing still halts the count without resetting it.
 */
#include "game/stages/tutorial/MoveLearning.h"

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/combat/actor/PlayerBase.h"

namespace game {

static const bool kMoveLearningReg = engine::RegisterComponent<MoveLearning>("MoveLearning");

void MoveLearning::Fields(engine::FieldList<MoveLearning>& f) {
  BaseFields(f);
  f.Field("playerBase", &MoveLearning::playerBase)
      .Field("needMoveTime", &MoveLearning::needMoveTime)
      .Field("mFillProgress", &MoveLearning::mFillProgress);
}

void MoveLearning::StartLearning() { SetFill(mFillProgress, 0); }

void MoveLearning::Update() {
  if (!IsLearning) return;
  PlayerBase* hero = playerBase.Get();
  if (!hero || !hero->IsMoving) return;
  moveTime += static_cast<float>(world().time().deltaTime());
  // 1.5 of 3 seconds fills half. A needMoveTime of 0 shows a full bar and finishes on the first
  // moving frame.
  SetFill(mFillProgress, needMoveTime > 0 ? moveTime / needMoveTime : 1);
  if (moveTime >= needMoveTime) Finish();
}

}  // namespace game
