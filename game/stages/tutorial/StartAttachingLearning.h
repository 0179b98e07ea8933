#pragma once
// The swallow is introduced: the hero's aim gets its tutorial time and the targets are
// marked. The lesson is over on its first frame; the aiming lesson follows.
#include "game/stages/tutorial/LearningBase.h"

namespace game {

class GloobPlayer;

class StartAttachingLearning : public LearningBase {
 public:
  static constexpr float kAttachTime = 3;

  engine::Ref<GloobPlayer> gloobPlayer;
  std::vector<engine::Ref<engine::SceneObject>> mTargetTips;

  void Update() override;

  static void Fields(engine::FieldList<StartAttachingLearning>& f);

 protected:
  void StartLearning() override;
};

}  // namespace game
