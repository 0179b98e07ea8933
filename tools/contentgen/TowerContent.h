#pragma once
// The city's towers, generated:
//
//   content/Prefabs/Source/Towers.tsv -> the four towers (and the bullet pool) that the defence prefab
//                                        holds: each with its lock and unlock looks, nine model stages
//                                        over three turrets (yaw and pitch pivots, aim point, animator,
//                                        gun and muzzles), its count and empty sign and its feeding point
//                                        with the feeding marks and the player's and the robot's zones;
//                                        Prefabs/MainBase/Bullet/Bullet<type>.json (model, trail),
//                                        Materials/Tower/<type>_<stage>.json
//   a rule                             -> Tables/Source/MainEnemyUpgradeTemplate.tsv: levels 1 to 99, a
//                                        card level every 11th, the last one priced -1 in every line
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

// The defence's children for the towers: "Towers" (one node per row) and "MainEnemyPool".
Json GenerateTowerContent(const fs::path& towersFile);
// UI/Prefabs/MainBase/MainEnemyUpgradeUITriggerUI.json (the upgrade panel: a row per line, bound by
// the row's child names) and UI/Prefabs/MainBase/MainEnemySliderUITriggerUI.json (the kill bar),
// which the hub's trigger canvas holds.
void GenerateTowerPanels();

}  // namespace contentgen
