/*
 * Places at most one car, picked by shuffling the kinds in the current race row, and gives it to
 * the player on the trigger's message. The row is read in Start, so the race must have been set up
 * by then for a car to appear.
 */
#include "game/stages/offered/AdEnemyRace.h"

#include "game/data/tables/RaceStageTemplate.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/stages/modes/race/RaceStageManager.h"

namespace game {

static const bool kAdEnemyRaceReg = engine::RegisterComponent<AdEnemyRace>("AdEnemyRace");

void AdEnemyRace::Awake() {
  // The track's trigger calls it without a number: the race offers one car.
  RegisterMessage("GetAdEnemy", [this](const engine::MessageArg& arg) { GetAdEnemy(arg.intValue > 0 ? arg.intValue : 1); });
}

void AdEnemyRace::Start() {
  RaceStageManager* m = RaceStageManager::Instance();
  const RaceStageTemplate* row = m ? m->CurrentStageConfig : nullptr;
  if (row && !standPoints.empty()) {
    std::vector<std::string> names = SplitKinds(row->adCharacter);
    QuindleUtils::Reshuffle(names);
    // Only one entry is ever added, so number 1 is the only one TakeEnemy can serve here.
    if (!names.empty()) spawnEnemys.emplace_back(SpawnAdEnemy(kTemplatePrefix + names.front(), standPoints.front().Get()));
  }
  HideTriggerTips();
}

void AdEnemyRace::GetAdEnemy(int no) {
  RaceStageManager* m = RaceStageManager::Instance();
  // The manager is looked up again at this moment; without one the event reports stage 0.
  TakeEnemy(no, "GetAdEnemy", m ? m->CurrentStageNo : 0);
}

}  // namespace game
