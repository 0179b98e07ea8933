/*
 * Turns the saved level into a track and later into a booked result. CreateStage picks the row,
 * resets the score and clock and instantiates the prefab; Update then adds up the time that
 * StageFinish reports. The level comes from the prefs once and from the cache afterwards, so
 * AddStageLevel writes both.
 */
#include "game/stages/modes/race/RaceStageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/framework/core/DateUtils.h"

#include <fmt/format.h>

namespace game {

int RaceStageManager::GetCurrentStageLevel() {
  if (currentStageLevel < 0) currentStageLevel = engine::Prefs::GetInt(kStageLevelKey, 1);
  return currentStageLevel;
}

std::string RaceStageManager::GetCurrentStageShowName() { return fmt::format("Stage {}", GetCurrentStageLevel()); }

engine::SceneObject* RaceStageManager::CreateStage(int stageNo, engine::SceneObject& rootGo) {
  GameData::Instance().CurrentGameType = GameType::Race;
  const RaceStageTemplate* chosen = RaceStageTemplate::Tem(stageNo);
  const std::vector<const RaceStageTemplate*> rows = RaceStageTemplate::Lis();
  // Past the table's end a random track is raced.
  if (!chosen && !rows.empty()) chosen = rows[static_cast<size_t>(world().random().Range(0, static_cast<int>(rows.size())))];
  if (!chosen) {
    engine::Log::Error("Stage Config Error{}", stageNo);
    return nullptr;
  }
  CurrentStageConfig = chosen;
  StageScore = 0;
  StageMaxScore = chosen->maxScore;
  CurrentStageNo = stageNo;
  // The path and StageMaxScore come from the chosen row before CurrentStageConfig may switch to
  // the last one. With 10 rows, level 12 races a random track with that track's maximum score but
  // pays by row 10.
  const std::string path = chosen->path + chosen->prefab;
  const engine::Vec3 origin(0);
  const engine::Quat none(1, 0, 0, 0);
  engine::SceneObject* track = world().Instantiate(path, origin, none, &rootGo.transform());
  if (!track) engine::Log::Error("Stage Config Error{}: no track at {}", stageNo, path);
  // Beyond the last row the cars and the chests are those of the last row.
  if (stageNo >= static_cast<int>(rows.size())) CurrentStageConfig = rows.back();
  stageTime = 0;
  GameData::SendAnalyticsEvent("RaceStageStart", {{"stageNo", GetCurrentStageLevel()}});
  return track;
}

void RaceStageManager::StageFinish(bool useDouble) {
  // Reported before the level goes up, so the event carries the level just raced.
  GameData::SendAnalyticsEvent("RaceStageFinish", {{"stageNo", GetCurrentStageLevel()},
                                                   {"stageTime", static_cast<int>(stageTime)},
                                                   {"isDouble", useDouble}});
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishFirstStage);
  AddStageLevel();
}

void RaceStageManager::AddStageLevel() {
  // Goes through the getter so that an unread cache of -1 is loaded first and not counted up to 0.
  currentStageLevel = GetCurrentStageLevel() + 1;
  engine::Prefs::SetInt(kStageLevelKey, currentStageLevel);
  DateUtils::SaveTimeNow(std::string(PrefsKeys::LastFinishTime_) + "Race");
  GameData::Instance().SetGameStatus(GameType::Race, GameStatus::Wait);
}

// Runs whether or not a track exists; the reset in CreateStage makes the count start with the
// track.
void RaceStageManager::Update() { stageTime += world().time().deltaTime(); }

}  // namespace game
