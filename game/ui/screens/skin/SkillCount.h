#pragma once
// The hero's farm skills and their levels: for every slime level from 1 to the farm's top
// merge level, each skill named in that level's row adds one to the skill's level. Skills
// keep the order in which they first occur.
#include "game/data/types/SkillType.h"

#include <string>
#include <utility>
#include <vector>

namespace game::screens {

using SkillLevels = std::vector<std::pair<SkillType, int>>;

// Rows missing and names that are no skill are logged and skipped.
SkillLevels CountSkills(int topLevel);
// The skill names of one level's row, in column order (empty items dropped).
std::vector<std::string> SkillNamesOf(int level);
int LevelOf(const SkillLevels& skills, SkillType type);
bool ParseSkill(const std::string& name, SkillType& out);
std::string SkillIconPath(SkillType type);

}  // namespace game::screens
