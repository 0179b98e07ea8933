#pragma once
// The Survive mode's generated content, from a few rules in SurviveContent.cpp:
//
//   Tables/Source/SurviveTemplate.tsv     the day rows 1..50 (difficulty, diamonds, target time)
//   Prefabs/Survive/Survive_<n>.json      each arena: a start rest part with the stand point, then
//                                         a closed survive part (one of four layouts in turn) whose
//                                         spawner starts at the entrance and outlasts the target time
//   UI/Prefabs/Survive/SurviveHud.json    the stage heads-up display's counters, bars and control
//                                         panel (from Hud/StageHud) with the Survive clock
//   UI/Prefabs/Survive/SurviveSuccessPanel.json
//                                         the result panel, laid out as the Race one
//                                         (Race/RacingPanel) with diamonds only and the time
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateSurviveContent();

}  // namespace contentgen
