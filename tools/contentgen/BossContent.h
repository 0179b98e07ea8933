#pragma once
// The bosses' generated content:
//
//   content/Prefabs/Source/Bosses.tsv  -> Prefabs/AllItem/Enemy/Enemy_<role>.json for the four bosses
//
// A boss looks like its corpse (plan, carried weapon and colour of DeadEnemy.tsv) at boss size,
// and carries the parts its kind uses: hit boxes opened by its clips, the throw point and
// landing marker, the shout and poison streams, the burrow and suck effects, the attack bursts.
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateBossContent(const fs::path& bossesFile, const fs::path& corpsesFile);

}  // namespace contentgen
