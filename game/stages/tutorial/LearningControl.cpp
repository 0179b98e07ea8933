/*
 * Chains the lessons in the numeric order of LearningType. StartLearning broadcasts a type, the
 * matching lesson answers through FinishLearning, and that broadcasts the end, logs it and
 * schedules the next value. The enum's values must therefore stay consecutive in teaching order,
 * with Leave2 last.
 */
#include "game/stages/tutorial/LearningControl.h"

#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/WorldStatics.h"

#include <string>

namespace game {

static const bool kLearningControlReg = engine::RegisterComponent<LearningControl>("LearningControl");

namespace {
struct Cached {
  engine::Ref<LearningControl> live;
};
}  // namespace

LearningControl* LearningControl::Instance() {
  Cached* c = WorldStatics::Current<Cached>();
  if (!c) return nullptr;
  if (LearningControl* live = c->live.Get()) return live;
  LearningControl* found = engine::World::Current()->FindObjectOfType<LearningControl>();
  c->live = found;
  return found;
}

void LearningControl::Start() {
  StartLearning(LearningType::Move);
  // The tutorial's chest pays into the unbanked resources of no stage.
  GameData::Instance().InitTempStageRes(-1);
}

void LearningControl::StartLearning(LearningType learningType) {
  // Set before the broadcast, so listeners already see the new lesson as current. It keeps the
  // finished one through the pause.
  CurrentLearningType = learningType;
  EventManager::TriggerEvent<LearningType>(EventNames::Event_Start_learning, learningType);
}

void LearningControl::FinishLearning(LearningType learningType) {
  // The end goes out before the next start is scheduled, so the old lesson is told to clean up
  // first.
  EventManager::TriggerEvent<LearningType>(EventNames::Event_Finish_learning, learningType);
  GameData::SendAnalyticsEvent(std::string(AnalyticsEvents::Learning), {{"type", learningType}});
  // Returning here keeps the step below from announcing a value past the last lesson.
  if (learningType == LearningType::Leave2) {
    GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishLearning);
    return;
  }
  // StartAttach finishes on its first frame, so this short pause is nearly all that separates it
  // from the lesson after it.
  const float pause = (learningType == LearningType::StartAttach || learningType == LearningType::Leave) ? kShortPause : kPause;
  const auto next = static_cast<LearningType>(static_cast<int>(learningType) + 1);
  engine::Ref<LearningControl> self(this);
  // Tied to this object: the pause dies with the scene.
  QuindleUtils::DelayAction(
      [self, next] {
        if (LearningControl* c = self.Get()) c->StartLearning(next);
      },
      pause, &object());
}

}  // namespace game
