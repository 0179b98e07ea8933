/*
 * Picks the shield values for a skill level and logs at most one problem per asset, since both
 * messages share warned_.
 */
#include "game/combat/skills/SkillShieldConfig.h"

#include "engine/core/Log.h"

namespace game {

const SkillShieldConfig::ShieldProp* SkillShieldConfig::PropOfLevel(int level) const {
  if (shieldProps.empty()) {
    if (!warned_) engine::Log::Error("SkillShieldConfig: shieldProps is empty; the shield keeps its defaults");
    warned_ = true;
    return nullptr;
  }
  // Level 3 reads index 2, and levels of 1 or less read index 0.
  const size_t i = level > 1 ? static_cast<size_t>(level - 1) : 0;
  if (i < shieldProps.size()) return &shieldProps[i];
  if (!warned_)
    engine::Log::Warn("SkillShieldConfig: no entry for shield level {} ({} entries); the last one serves", level,
                      shieldProps.size());
  warned_ = true;
  return &shieldProps.back();
}

}  // namespace game
