/*
 * Turns a variant's saved level into a built stage and, once the run is collected, moves that
 * level on. Awake sorts the table rows by variant; CreateStage looks up the row by key, falls back
 * on the sorted rows, and leaves the chosen row in CurrentStageConfig for the rewards. StageFinish
 * reports the run and then saves the next level, which the following CreateStage reads back from
 * the preferences.
 */
#include "game/stages/modes/clean/CleanStageManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/CleanStageTemplate.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/core/DateUtils.h"

#include <fmt/format.h>

namespace game {

namespace {

std::string LevelKey(CleanType cleanType) { return std::string(PrefsKeys::CleanStageLevel) + EnumName(cleanType); }

GameType GameTypeOf(CleanType cleanType) { return cleanType == CleanType::Clean ? GameType::Clean : GameType::Sweeping; }

}  // namespace

void CleanStageManager::Awake() { SplitRows(); }

// Clears first, so a second call does not double the rows. The match is by case-sensitive
// substring with Clean tested first: a key holding both words counts as Clean, and one holding
// neither is left out.
void CleanStageManager::SplitRows() {
  lis_Clean.clear();
  lis_Sweeping.clear();
  for (const CleanStageTemplate* row : CleanStageTemplate::Lis()) {
    if (row->key.find("Clean") != std::string::npos) lis_Clean.push_back(row);
    else if (row->key.find("Sweeping") != std::string::npos) lis_Sweeping.push_back(row);
  }
}

int CleanStageManager::GetCurrentStageLevel(CleanType cleanType) { return engine::Prefs::GetInt(LevelKey(cleanType), 1); }

std::string CleanStageManager::GetCurrentStageShowName(CleanType cleanType) {
  return fmt::format("Stage {}", GetCurrentStageLevel(cleanType));
}

engine::SceneObject* CleanStageManager::CreateStage(int stageNo, engine::SceneObject& rootGo, CleanType cleanType) {
  GameData::Instance().CurrentGameType = GameTypeOf(cleanType);
  const std::vector<const CleanStageTemplate*>& rows = Rows(cleanType);
  // The key is the variant's name and the number, such as Clean3.
  const CleanStageTemplate* chosen = CleanStageTemplate::Tem(EnumName(cleanType) + std::to_string(stageNo));
  // Past the table's end a random stage of the variant is played.
  if (!chosen && !rows.empty()) chosen = rows[static_cast<size_t>(world().random().Range(0, static_cast<int>(rows.size())))];
  // Leaves CurrentStageConfig, CurrentStageNo and stageTime as they were; only the game type has
  // changed by now.
  if (!chosen) {
    engine::Log::Error("Stage Config Error{}", stageNo);
    return nullptr;
  }
  CurrentStageConfig = chosen;
  CurrentStageNo = stageNo;
  const std::string path = chosen->path + chosen->prefab;
  engine::SceneObject* stage = world().Instantiate(path, engine::Vec3(0), engine::Quat(1, 0, 0, 0), &rootGo.transform());
  if (!stage) engine::Log::Error("Stage Config Error{}: no stage at {}", stageNo, path);
  // Beyond the last row the chests are those of the last row.
  if (!rows.empty() && stageNo >= static_cast<int>(rows.size())) CurrentStageConfig = rows.back();
  stageTime = 0;
  StageCount = 0;
  GameData::SendAnalyticsEvent(EnumName(cleanType) + std::string(AnalyticsEvents::CleanStageStart),
                               {{"stageNo", GetCurrentStageLevel(cleanType)}});
  return stage;
}

void CleanStageManager::StageFinish(CleanType cleanType, bool useDouble) {
  // Sent before AddStageLevel, so that the event carries the level just played and not the next
  // one. The time is cut to whole seconds.
  GameData::SendAnalyticsEvent(EnumName(cleanType) + std::string(AnalyticsEvents::CleanStageFinish),
                               {{"stageNo", GetCurrentStageLevel(cleanType)},
                                {"stageTime", static_cast<int>(stageTime)},
                                {"isDouble", useDouble}});
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishFirstStage);
  AddStageLevel(cleanType);
}

void CleanStageManager::AddStageLevel(CleanType cleanType) {
  engine::Prefs::SetInt(LevelKey(cleanType), GetCurrentStageLevel(cleanType) + 1);
  const GameType type = GameTypeOf(cleanType);
  // The time is filed under the game type's name, whereas the level's key uses the variant's name.
  DateUtils::SaveTimeNow(std::string(PrefsKeys::LastFinishTime_) + EnumName(type));
  GameData::Instance().SetGameStatus(type, GameStatus::Wait);
}

// Counts from the building of the stage, so the wait before the first touch is included.
void CleanStageManager::Update() { stageTime += world().time().deltaTime(); }

}  // namespace game
