#pragma once
// The hub's upgrade, skin, shop and property screens (UI/Prefabs/Screens/), the farm's skill
// entry (UI/Prefabs/MergeCanvas/skillItem) and the role preview models
// (Prefabs/AllItem/UIShowItem/Show_<role>), laid out for 768 x 1280 from the configuration:
// a block template per class, property rows for the longest property list, a skin button per
// slime level plus the four specials, a skill slot per distinct skill, and a model for every
// role of the role classes and every special role.
#include "tools/contentgen/ContentGen.h"

namespace contentgen {

void GenerateScreens(const fs::path& classConfig, const fs::path& roleInfo, const fs::path& propCollect,
                     const fs::path& slimeLevels);

}  // namespace contentgen
