#pragma once
// A save for the city towers' scenario and window runs: past the tutorial at campaign level
// 25 (every tower open), each tower holding 25 rounds, TowerA at upgrade level 2.
#include "engine/prefs/PrefsStore.h"
#include "game/data/save/PrefsKeys.h"

#include <string>

namespace testing_support {

inline void SeedTowerStore(engine::PrefsStore& store) {
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    store.SetInt(k, 1);
  store.SetInt("StageLevel", 25);
  for (const char* t : {"TowerA", "TowerB", "TowerC", "TowerD"}) store.SetInt(std::string("TowerAmmo") + t, 25);
  store.SetInt("AmmoUpGradeTowerA", 2);
}

}  // namespace testing_support
