#pragma once
// Leave a body: its control time drops to a few seconds (the second time the quit button
// slides in as well); the lesson ends once no body is controlled, by time-out or by quitting.
#include "game/stages/tutorial/LearningBase.h"

namespace game {

class KillPanel;

class LeaveLearning : public LearningBase {
 public:
  static constexpr float kFirstLeaveTime = 4;    // seconds
  static constexpr float kSecondLeaveTime = 10;  // seconds
  static constexpr float kTimeRatio = 0.1f;

  engine::Ref<engine::Image> mFillProgress;
  engine::Ref<engine::SceneObject> wallGo;
  engine::Ref<KillPanel> killPanel;

  void Update() override;

  static void Fields(engine::FieldList<LeaveLearning>& f);

 protected:
  void StartLearning() override;
  void EndLearning() override;
};

}  // namespace game
