/*
 * Picks the drone's volley values for a skill level, logging at most one problem per asset through
 * the shared warned_ flag.
 */
#include "game/combat/skills/SkillWingConfig.h"

#include "engine/core/Log.h"

namespace game {

const SkillWingConfig::WingProp* SkillWingConfig::PropOfLevel(int level) const {
  if (WingProps.empty()) {
    if (!warned_) engine::Log::Error("SkillWingConfig: WingProps is empty; the drone keeps its defaults");
    warned_ = true;
    return nullptr;
  }
  // Level 2 reads index 1, and levels of 1 or less read index 0.
  const size_t i = level > 1 ? static_cast<size_t>(level - 1) : 0;
  if (i < WingProps.size()) return &WingProps[i];
  if (!warned_)
    engine::Log::Warn("SkillWingConfig: no entry for drone level {} ({} entries); the last one serves", level,
                      WingProps.size());
  warned_ = true;
  return &WingProps.back();
}

}  // namespace game
