#pragma once
// The cleaning modes' generated content, from a few rules in CleanContent.cpp:
//
//   Tables/Source/CleanStageTemplate.tsv   rows Clean1..Clean20 and Sweeping1..Sweeping20
//                                          (rising chest rewards)
//   Prefabs/Clean/Clean_<n>.json,          each stage: the floor with its hole (square or round),
//   Prefabs/Clean/Sweeping_<n>.json        the goal under the hole, placed rubbish, 2..6 spawners
//                                          of every pattern, obstacles, the girl, the robot
//                                          (plan mode for Clean, push mode for Sweeping) and
//                                          its camera
//   Prefabs/Clean/Rubbish_<kind>.json      the spawners' templates (no score)
//   Prefabs/Clean/Piece_<kind>.json        placed pieces, with their score
//   Scenes/ClearRubbish.json, PushRubbish.json   the two scenes around the stage
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateCleanContent();

}  // namespace contentgen
