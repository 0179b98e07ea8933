#pragma once
// The Race mode's generated content, from a few rules in RaceContent.cpp:
//
//   Tables/Source/RaceStageTemplate.tsv   the race rows 1..20 (rewards, maximum score, cars)
//   Prefabs/Race/Race_<n>.json            each track: a start rest part at the origin, a battle
//                                         part offering the car (AdEnemyRace), 2 + n/5 race parts
//                                         with targets, slow-down buildings, speed pads and loose
//                                         barrels, and the finish line's boss part
//   Prefabs/Race/Target_<role>.json       the scoring targets (RaceEnemy with RaceScore)
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateRaceContent();

}  // namespace contentgen
