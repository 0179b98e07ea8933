/*
 * Carries a Crazy run from the hub's choice to its booked result. CreateStage copies the row for
 * the kept mode, builds the level and arms canBook_; then either StageFinish or StageFail disarms
 * it and writes the outcome to the save data. While a run is on, enemies get their difficulty from
 * the copied row through the stage manager seam. Level counters are read from the prefs on first
 * use and written back on each step up.
 */
#include "game/stages/modes/crazy/CrazyStageManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/CrazyStageOutTemplate.h"
#include "game/data/tables/CrazyStageSimulateTemplate.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/SeamSlot.h"
#include "game/stages/modes/crazy/CrazyStageLevelConfig.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"

#include <algorithm>

namespace game {

namespace {

// Out and Simulate rows lend only their difficulty and reward to the run.
template <class Row>
std::optional<CrazyStageTemplate> ReducedRow(const Row* row) {
  // A missing row becomes an empty optional, which CreateStage reports as an error. Columns not
  // copied here keep the defaults of CrazyStageTemplate.
  if (!row) return std::nullopt;
  CrazyStageTemplate t;
  t.key = row->key;
  t.path = row->path;
  t.prefab = row->prefab;
  t.difficult = row->difficult;
  t.coin = row->coin;
  t.diamond = row->diamond;
  t.card = row->card;
  return t;
}

}  // namespace

void CrazyStageManager::Awake() {
  StageGiveUp::Register(static_cast<ICrazyStageGiveUp*>(this));
  // Looks the manager up on each call instead of capturing this, and answers 1 when there is none.
  GameDataLinks::crazyStageLevel = [] {
    CrazyStageManager* m = CrazyStageManager::Instance();
    return m ? m->GetCurrentStageLevel() : 1;
  };
}

void CrazyStageManager::OnDestroy() {
  SeamSlot<IStageManager>::Unregister(this);
  GameDataLinks::crazyStageLevel = nullptr;
  Singleton<CrazyStageManager>::OnDestroy();
}

// This overload gives the Crazy level and is picked on a non-const manager. The const one at the
// end, which IStageManager callers reach, gives the main campaign's level, so making a caller
// const changes the number it gets.
int CrazyStageManager::GetCurrentStageLevel() {
  if (currentStageLevel < 0) currentStageLevel = engine::Prefs::GetInt(kStageLevelKey, 1);
  return currentStageLevel;
}

int CrazyStageManager::GetCurrentCityDefenseLevel() {
  if (currentCityDefenseStageLevel < 0) currentCityDefenseStageLevel = engine::Prefs::GetInt(kCityStageLevelKey, 1);
  return currentCityDefenseStageLevel;
}

void CrazyStageManager::AddStageLevel() {
  // Going through the getter matters while the counter is unread: a stored 4 becomes 5, whereas
  // adding to the raw -1 would write 0.
  currentStageLevel = GetCurrentStageLevel() + 1;
  engine::Prefs::SetInt(kStageLevelKey, currentStageLevel);
}

void CrazyStageManager::AddCityDefenseStageLevel() {
  currentCityDefenseStageLevel = GetCurrentCityDefenseLevel() + 1;
  engine::Prefs::SetInt(kCityStageLevelKey, currentCityDefenseStageLevel);
}

// Simulate leaves the switch and takes the last return, as would a value outside the enum. The
// views point at string literals, so they stay valid for callers.
std::string_view CrazyStageManager::SceneOf(game::CrazyBattleMode mode) {
  switch (mode) {
    case game::CrazyBattleMode::OutsideDefense:
      return "CrazyStageOut";
    case game::CrazyBattleMode::CityDefense:
      return "CrazyStage";
    case game::CrazyBattleMode::Simulate:
      break;
  }
  return "CrazyStageSimulate";
}

engine::SceneObject* CrazyStageManager::CreateStage(engine::SceneObject& root) {
  const int stageNo = CrazyBattleMode == game::CrazyBattleMode::CityDefense ? GetCurrentCityDefenseLevel() : GetCurrentStageLevel();
  return CreateStage(stageNo, root);
}

// The old run is cleared before anything can fail, so a failed build leaves no row, a stopped
// clock and nothing to book. The row has to be in place before Instantiate, since objects waking
// in the new level may already ask for their difficulty.
engine::SceneObject* CrazyStageManager::CreateStage(int stageNo, engine::SceneObject& root) {
  GameData::Instance().CurrentGameType = GameType::CrazyStage;
  CrazyStageSO::Instance().ClearHandCard();
  // Nothing of an earlier run may reach this one's enemies, title or panels.
  CurrentStageConfig.reset();
  StageTime = 0;
  IsInSurvive = false;
  canBook_ = false;
  // The enemies read this run's row (the main stage's manager takes the seam back when it
  // builds its own stage).
  SeamSlot<IStageManager>::Register(this);

  switch (CrazyBattleMode) {
    case game::CrazyBattleMode::CityDefense:
      if (const CrazyStageTemplate* row = CrazyStageTemplate::Tem(stageNo)) CurrentStageConfig = *row;
      break;
    case game::CrazyBattleMode::OutsideDefense:
      CurrentStageConfig = ReducedRow(CrazyStageOutTemplate::Tem(stageNo));
      break;
    case game::CrazyBattleMode::Simulate:
      CurrentStageConfig = ReducedRow(CrazyStageSimulateTemplate::Tem(stageNo));
      break;
  }
  if (!CurrentStageConfig) {
    engine::Log::Error("Crazy Stage Config Error{}", stageNo);
    return nullptr;
  }
  CurrentStageNo = stageNo;
  // The two columns are joined as they are, so any separator has to be part of the path.
  const std::string path = CurrentStageConfig->path + CurrentStageConfig->prefab;
  engine::SceneObject* level = world().Instantiate(path, engine::Vec3(0), engine::Quat(1, 0, 0, 0), &root.transform());
  if (!level) {
    engine::Log::Error("Crazy Stage Config Error{}: no level at {}", stageNo, path);
    CurrentStageConfig.reset();
    return nullptr;
  }
  // A template without the config component leaves the clock at 0.
  if (CrazyStageLevelConfig* config = level->GetComponent<CrazyStageLevelConfig>()) StageTime = static_cast<float>(config->stageTime);
  // Set only now that the level stands, so a run that was never built cannot be won or lost.
  canBook_ = true;
  GameData::SendAnalyticsEvent("CrazyStageStart", {{"stageNo", stageNo}});
  return level;
}

void CrazyStageManager::Update() {
  // Stops at 0 and does nothing more; reaching it does not end the run here.
  if (IsInSurvive) StageTime = std::max(0.f, StageTime - world().time().deltaTime());
}

std::string CrazyStageManager::WindowDate() const {
  return TimeRangeDate.empty() ? DateUtils::GetTrustedDateToday() : TimeRangeDate;
}

void CrazyStageManager::StageFinish() {
  // The guard falls before any booking, so a second call, or a StageFail after this, changes
  // nothing.
  if (!canBook_) return;
  canBook_ = false;
  GameData& data = GameData::Instance();
  switch (CrazyBattleMode) {
    case game::CrazyBattleMode::Simulate:
      GameData::SendAnalyticsEvent("SimulateFinish", {{"stageNo", GetCurrentStageLevel()}});
      break;
    case game::CrazyBattleMode::OutsideDefense:
      AddStageLevel();
      data.SetLastOutsideDefenseTime();
      data.FinishCurrentTimeRange(TimeRangeNo, true, WindowDate());
      data.CheckRestoreCityHp();
      GameData::SendAnalyticsEvent("OutsideDefenseFinish", {{"stageNo", GetCurrentStageLevel()}});
      break;
    case game::CrazyBattleMode::CityDefense: {
      AddCityDefenseStageLevel();
      // A city broken by an earlier loss stands again once it is defended.
      if (data.CheckCityBroken(true)) data.CityFix();
      data.SetCityHp(GameData::kMaxCityHp);
      data.SetLastOutsideDefenseTime();
      // A city defence is not started for a particular window, so the current one is asked for
      // here; -1 means there is none to book.
      const int window = data.GetCurrentTimeRangeNo(true);
      if (window >= 0) data.FinishCurrentTimeRange(window, true);
      GameData::SendAnalyticsEvent("CityDefenseFinish", {{"stageNo", GetCurrentCityDefenseLevel()}});
      break;
    }
  }
  // The finish time and the Wait status are written for wins in all three modes; a loss leaves
  // both alone.
  DateUtils::SaveTimeNow(std::string(PrefsKeys::LastFinishTime_) + EnumName(GameType::CrazyStage));
  data.SetGameStatus(GameType::CrazyStage, GameStatus::Wait);
}

// A loss costs nothing in a simulated fight, one hit point in an outside defence and all of them
// in a city defence. Level counters stay as they are, so the same level comes again.
void CrazyStageManager::StageFail(bool isGiveUp) {
  if (!canBook_) return;
  canBook_ = false;
  GameData& data = GameData::Instance();
  std::string event;
  AnalyticsParams params;
  switch (CrazyBattleMode) {
    case game::CrazyBattleMode::Simulate:
      event = "SimulateFail";
      params = {{"stageNo", GetCurrentStageLevel()}};
      break;
    case game::CrazyBattleMode::OutsideDefense:
      // From 1 hit point this gives 0, and the hub's panel will then offer the city's own defence.
      data.SetCityHp(data.GetCityHp() - 1);
      data.SetLastOutsideDefenseTime();
      data.FinishCurrentTimeRange(TimeRangeNo, false, WindowDate());
      event = "OutsideDefenseFail";
      params = {{"stageNo", GetCurrentStageLevel()}};
      break;
    case game::CrazyBattleMode::CityDefense: {
      data.SetCityHp(0);
      data.CityBroken();
      data.SetLastOutsideDefenseTime();
      const int window = data.GetCurrentTimeRangeNo(true);
      if (window >= 0) data.FinishCurrentTimeRange(window, false);
      event = "CityDefenseFail";
      params = {{"stageNo", GetCurrentCityDefenseLevel()}};
      break;
    }
  }
  // Giving up books the same loss as a defeat; only the event's name changes, with the battle mode
  // added to its parameters.
  if (isGiveUp) {
    params.Add("BattleMode", CrazyBattleMode);
    event = "CrazyGiveup";
  }
  GameData::SendAnalyticsEvent(event, std::move(params));
}

// Without a running row, out is left untouched and the caller has to go by the false.
bool CrazyStageManager::GetCurrentStageDifficulty(EnemyDifficulty& out) const {
  if (!CurrentStageConfig) return false;
  out = EnemyDifficulty::From(*CurrentStageConfig);
  return true;
}

int CrazyStageManager::GetCurrentStageLevel() const { return GameDataLinks::MainStageLevel(); }

}  // namespace game
