#pragma once
// The first lesson: walk. Only time spent moving counts, until needMoveTime is reached.
#include "game/stages/tutorial/LearningBase.h"

namespace game {

class PlayerBase;

class MoveLearning : public LearningBase {
 public:
  engine::Ref<PlayerBase> playerBase;
  float needMoveTime = 3;  // seconds of movement
  engine::Ref<engine::Image> mFillProgress;
  float moveTime = 0;

  void Update() override;

  static void Fields(engine::FieldList<MoveLearning>& f);

 protected:
  void StartLearning() override;
};

}  // namespace game
