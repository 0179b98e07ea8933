#include "game/combat/skills/SkillSlotConfig.h"

#include <algorithm>

namespace game {

int SkillSlotConfig::SlotsOfLevel(int level) const {
  if (level <= 0) return 0;
  const int* slots = LevelEntry(slotNumberList, std::min(level, kLevels), "slotNumberList");
  return slots ? *slots : 0;  // an empty list opens none
}

}  // namespace game
