#pragma once
// The playable bodies, one per role an enemy of which can be swallowed:
//
//   content/Prefabs/Source/PlayerBodies.tsv  -> Prefabs/AllItem/Player/Player_<role>.json
//   (the clip sets in BodyContent.cpp)       -> Animators/Body/<clips>.json, the animators they play
//
// A row names the body's kind (its component) and weapon family; the kind brings the parts
// it works with (a turret, two aim points, an airflow, wheels and exhaust, the carrying
// mummies, the release effect and the sword's ramming box), the family its weapons, their
// projectiles, clips and property curves.
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateBodyControllers();
void GenerateBodies(const fs::path& bodiesFile, const fs::path& roleClassesFile);

}  // namespace contentgen
