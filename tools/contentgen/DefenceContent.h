#pragma once
// The hub's city defence, generated:
//
//   content/Prefabs/Source/Attackers.tsv      -> Prefabs/MainBase/Enemy/MainEnemy_<name>.json: the root (with the
//                                                 health bar) over the attacker (agent, solid collider on the
//                                                 attackers' layer, aim point, hurt flash, 1-3 bodies with their
//                                                 animators, hit feedback per tower type), bosses twice the size;
//                                                 Prefabs/MainBase/Girl/MainSceneGril.json (the running girl) and
//                                                 Prefabs/MainBase/Girl/RunGirlPair.json (a girl and her chaser,
//                                                 each under a parent of its own)
//   content/Prefabs/Source/DefenceBatches.tsv -> Prefabs/MainBase/MainEnemyContainer.json: the defence east of
//                                                 the hub (its ground, the city, spawn and target points, the
//                                                 batch entries, the girls' goal, the zone rings, the defence
//                                                 camera, the drop point) and Prefabs/MainBase/MainSceneChestTrigger.json
//
// An entry holds every attacker that joins it and the boss that leads it. The towers and their
// bullet pool come from content/Prefabs/Source/Towers.tsv (see TowerContent.h).
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateDefenceContent(const fs::path& attackersFile, const fs::path& batchesFile, const fs::path& corpsesFile);

}  // namespace contentgen
