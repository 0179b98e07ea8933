#pragma once
// The tutorial's conductor: announces one lesson at a time on the event bus and, when the
// lesson's step component reports its goal met, pauses briefly (scaled time) and announces
// the next. After the last lesson the tutorial counts as done for good.
//
//   LearningControl::Instance()->FinishLearning(LearningType::Move);  // from the Move step
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/data/types/LearningType.h"

namespace game {

class LearningControl : public engine::Component {
 public:
  using LearningType = game::LearningType;

  static constexpr float kShortPause = 0.2f;  // after StartAttach and Leave
  static constexpr float kPause = 1.0f;       // after every other lesson

  LearningType CurrentLearningType = LearningType::None;

  // The scene's one, found on first use; nullptr when the scene has none.
  static LearningControl* Instance();

  void Start() override;
  void StartLearning(LearningType learningType);
  void FinishLearning(LearningType learningType);

  static void Fields(engine::FieldList<LearningControl>&) {}
};

}  // namespace game
