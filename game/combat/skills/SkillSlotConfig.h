#pragma once
// The slot skill's asset: how many companion weapon slots skill levels 1 to 5 open.
#include "game/combat/skills/BaseSkillConfig.h"

#include <vector>

namespace game {

class SkillSlotConfig : public BaseSkillConfig {
 public:
  std::vector<int> slotNumberList;

  static constexpr int kLevels = 5;

  // Slots of skill level `level` (levels above 5 count as 5), before the global cap: 0 for
  // level 0 or an empty list; a list shorter than the level gives its last entry (logged
  // once per asset).
  int SlotsOfLevel(int level) const;

  static void Fields(engine::FieldList<SkillSlotConfig>& f) {
    BaseFields(f);
    f.Field("slotNumberList", &SkillSlotConfig::slotNumberList);
  }
};

}  // namespace game
