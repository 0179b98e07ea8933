#pragma once
// The player side's generated content:
//
//   content/Prefabs/Source/SlimeSkins.tsv    -> Materials/Slime/Skin_<n>.json, Materials/Slave/Skin_<n>.json,
//                                               Materials/Slave/Vip_<k>.json, and the hero
//                                               Prefabs/AllItem/Player/Player_Gooler.json (its
//                                               accessories and special models)
//   content/Prefabs/Source/PlayerBodies.tsv  -> Prefabs/AllItem/Player/Player_<role>.json, the playable body
//                                               of every role an enemy of which can be swallowed
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GeneratePlayerContent(const fs::path& skinsFile, const fs::path& bodiesFile, const fs::path& roleClassesFile);

}  // namespace contentgen
