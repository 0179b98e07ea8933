/*
 * Answers questions about game progress by calling an installed function, or else from the
 * preferences store or a fixed default. The functions are static, so one set serves the whole
 * process, and an empty one counts as not installed.
 */
#include "game/data/save/GameDataLinks.h"

#include "game/data/save/PrefsKeys.h"

#include "engine/prefs/PrefsStore.h"

#include <algorithm>

namespace game {

using engine::Prefs;

int GameDataLinks::UnusedRewardAdCount() {
  if (unusedRewardAdCount) return unusedRewardAdCount();
  // With 7 watched and 5 used this gives 2; missing counters count as 0.
  return Prefs::GetInt(PrefsKeys::RewardAdCount, 0) - Prefs::GetInt(PrefsKeys::UseRewardAdCount, 0);
}

int GameDataLinks::MainStageLevel() {
  if (mainStageLevel) return mainStageLevel();
  // The cap applies to the stored value only: a stored 500 gives 420, while an installed
  // function's answer is passed on unchanged.
  return std::min(Prefs::GetInt(PrefsKeys::StageLevel, 1), kMaxMainStageLevel);
}

int GameDataLinks::SurviveStageLevel() {
  if (surviveStageLevel) return surviveStageLevel();
  return std::min(Prefs::GetInt(PrefsKeys::PLAY_DAY, 0), kMaxSurviveStageLevel);
}

int GameDataLinks::CrazyStageLevel() {
  if (crazyStageLevel) return crazyStageLevel();
  return Prefs::GetInt(PrefsKeys::CrazyStage, 1);
}

void GameDataLinks::SetLastFirstFinishStage(int stageNo) {
  if (setLastFirstFinishStage) setLastFirstFinishStage(stageNo);
}

bool GameDataLinks::HaveSlot() { return haveSlot ? haveSlot() : false; }
bool GameDataLinks::CheckEmptySlot() { return checkEmptySlot ? checkEmptySlot() : false; }
std::vector<LootObject> GameDataLinks::SmallWeaponTypes() { return smallWeaponTypes ? smallWeaponTypes() : std::vector<LootObject>{}; }

void GameDataLinks::Reset() {
  unusedRewardAdCount = nullptr;
  mainStageLevel = nullptr;
  surviveStageLevel = nullptr;
  crazyStageLevel = nullptr;
  setLastFirstFinishStage = nullptr;
  haveSlot = nullptr;
  checkEmptySlot = nullptr;
  smallWeaponTypes = nullptr;
}

}  // namespace game
