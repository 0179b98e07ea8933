#pragma once
// The slime farm's tuning, Config/MergeResConfig.json, from a few rules:
//   slime levels 1..20: Coin below 10 (weight 30, worth 5 L), Diamond to 15 (weight 20,
//     worth L - 8), Card above (weight 15, worth L - 14); a slime costs 50 x 2^(L-1) diamonds
//   eggs of levels 1..19 hatch in 600 x max(1, L - 2) seconds (halved when laid)
//   from top level 4 on, the eggs of levels T-3, T-2, T-1 (at least 1) at weights 5, 3, 2
//   building levels 1..5: model = level, top level needed 0, 3, 6, 9, 12, cards 0, 10, 30,
//     60, 100, highest level for sale 1, 2, 4, 6, 8
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateFarmConfig();
// The farm's models: per level a slime (a sphere sized and coloured by level, two faces, a
// ring, a level label and a pair-hint bubble) and a dropping (coloured by what it pays), the
// merge and collect bursts and the hint bubble's animator.
void GenerateFarmPrefabs();
// "MergeScene": the farm seen from above, with its controller, paths, pedestal, dustbin,
// sweeper, buttons, counters and popups.
void GenerateMergeScene();

}  // namespace contentgen
