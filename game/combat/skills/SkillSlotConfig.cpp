#include "game/combat/skills/SkillSlotConfig.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

int SkillSlotConfig::SlotsOfLevel(int level) const {
  if (level <= 0) return 0;
  if (slotNumberList.empty()) {
    if (!warned_) engine::Log::Error("SkillSlotConfig: slotNumberList is empty; no companion slots");
    warned_ = true;
    return 0;
  }
  const size_t i = static_cast<size_t>(std::min(level, kLevels) - 1);
  if (i < slotNumberList.size()) return slotNumberList[i];
  if (!warned_)
    engine::Log::Warn("SkillSlotConfig: slotNumberList has {} entries, not {}; the last one serves",
                      slotNumberList.size(), kLevels);
  warned_ = true;
  return slotNumberList.back();
}

}  // namespace game
