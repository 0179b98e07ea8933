#pragma once
// The enemies' generated content:
//
//   content/Prefabs/Source/Enemies.tsv  -> Prefabs/AllItem/Enemy/Enemy_<role>.json, the enemy template of
//                                          every ordinary role, and Animators/Enemy/Enemy_<clips>.json, the
//                                          controller of each weapon's clip set over
//                                          Animators/Enemy/Enemy.json (the walk)
//
// An enemy looks like its corpse (the body plan, size and carried weapon of DeadEnemy.tsv) in
// its role class's colour.
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateEnemyContent(const fs::path& enemiesFile, const fs::path& corpsesFile, const fs::path& roleClassesFile);

}  // namespace contentgen
