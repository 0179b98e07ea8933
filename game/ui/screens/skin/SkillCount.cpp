/*
 * Turns the comma-separated skill column of the slime level rows into skill levels. CountSkills
 * walks the levels upwards, splits each row with SkillNamesOf, resolves the names with ParseSkill
 * and tallies them; LevelOf then looks up a single tally.
 */
#include "game/ui/screens/skin/SkillCount.h"

#include "engine/core/Log.h"
#include "game/combat/skills/BaseSkillConfig.h"
#include "game/data/tables/SlimeLevelTemplate.h"

#include <sstream>

namespace game::screens {

// Only spaces are trimmed, and a name repeated in a row is kept twice. "A, ,B" gives A and B.
std::vector<std::string> SkillNamesOf(int level) {
  std::vector<std::string> names;
  const SlimeLevelTemplate* row = SlimeLevelTemplate::Tem(std::to_string(level));
  if (!row) {
    engine::Log::Error("Skins: no slime level row {}", level);
    return names;
  }
  std::stringstream in(row->skill);
  for (std::string item; std::getline(in, item, ',');) {
    while (!item.empty() && item.front() == ' ') item.erase(item.begin());
    while (!item.empty() && item.back() == ' ') item.pop_back();
    if (!item.empty()) names.push_back(item);
  }
  return names;
}

// The match is exact, including case; on failure `out` keeps its old value.
bool ParseSkill(const std::string& name, SkillType& out) {
  for (const auto& e : EnumEntries(SkillType{}))
    if (e.name == name) {
      out = e.value;
      return true;
    }
  engine::Log::Error("Skins: \"{}\" is no skill", name);
  return false;
}

// Rows "A", "B" and "A" for levels 1 to 3 give A at 2, then B at 1. A topLevel below 1 gives an
// empty list.
SkillLevels CountSkills(int topLevel) {
  SkillLevels skills;
  for (int level = 1; level <= topLevel; ++level)
    for (const std::string& name : SkillNamesOf(level)) {
      SkillType type{};
      if (!ParseSkill(name, type)) continue;
      auto it = std::find_if(skills.begin(), skills.end(), [type](const auto& s) { return s.first == type; });
      if (it == skills.end()) skills.emplace_back(type, 1);
      else ++it->second;
    }
  return skills;
}

// A skill that was never counted has level 0.
int LevelOf(const SkillLevels& skills, SkillType type) {
  for (const auto& s : skills)
    if (s.first == type) return s.second;
  return 0;
}

std::string SkillIconPath(SkillType type) {
  const BaseSkillConfig* config = BaseSkillConfig::Load(type);
  return config ? config->skillIcon : std::string();
}

}  // namespace game::screens
