#pragma once
// Aim and swallow: the fill follows the hero's aim; the lesson ends when the aim is full or
// the hero has gone into an enemy's body.
#include "game/stages/tutorial/LearningBase.h"

namespace game {

class GloobPlayer;

class AttachingLearning : public LearningBase {
 public:
  engine::Ref<GloobPlayer> gloobPlayer;
  std::vector<engine::Ref<engine::SceneObject>> mTargetTips;
  engine::Ref<engine::Image> mFillProgress;

  void Awake() override;
  void Update() override;

  static void Fields(engine::FieldList<AttachingLearning>& f);

 protected:
  void EndLearning() override;
};

}  // namespace game
