#pragma once
// The main campaign's generated content:
//
//   content/Prefabs/Source/Campaign.tsv -> Tables/Source/StageTemplate.tsv (the 420 stage rows),
//                                          Prefabs/Stage/Part/<kind>.json (the level parts),
//                                          Prefabs/Stage/Offered/<AdEnemyGroup|ShopEnemyGroup>.json (offered bodies) and
//                                          Prefabs/Stage/Stage_<n>.json (each stage: its parts along +z
//                                          with their enemies, rescued slimes and props)
//                                        Scenes/LearningScene.json (the tutorial: its parts, enemies, lessons
//                                          and tips, built from the same parts)
//
// Enemies are the templates "Prefabs/AllItem/Enemy/Enemy_<role>" (content/Prefabs/Source/Enemies.tsv
// names each role's kind, which a boss part flags as its boss).
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateStageContent(const fs::path& campaignFile, const fs::path& enemiesFile);
// The loot: Prefabs/AllItem/LootItem/Loot<Coin|Diamond|Card|Heart|Key|Magnet|Clock|WeaponBox> and
// LootSmallItem/Loot<weapon in lower case> for every row of SmallWeapons.tsv.
void GenerateLootContent(const fs::path& smallWeaponsFile);

}  // namespace contentgen
