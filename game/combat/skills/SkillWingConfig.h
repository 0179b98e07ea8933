#pragma once
// The drone skill's asset: its volley per skill level.
#include "game/combat/skills/BaseSkillConfig.h"

#include <vector>

namespace game {

class SkillWingConfig : public BaseSkillConfig {
 public:
  struct WingProp {
    int damage = 10;
    float cooldown = 1;       // seconds of scaled time
    float bulletSpeed = 100;  // metres per second
    int bulletNumber = 1;
    float bulletDelay = 0.05f;  // seconds of scaled time between bullets
    static void Fields(engine::FieldList<WingProp>& f) {
      f.Field("damage", &WingProp::damage)
          .Field("cooldown", &WingProp::cooldown)
          .Field("bulletSpeed", &WingProp::bulletSpeed)
          .Field("bulletNumber", &WingProp::bulletNumber)
          .Field("bulletDelay", &WingProp::bulletDelay);
    }
  };

  std::vector<WingProp> WingProps;  // entry l - 1 for skill level l

  // As SkillShieldConfig::PropOfLevel.
  const WingProp* PropOfLevel(int level) const { return LevelEntry(WingProps, level, "WingProps"); }

  static void Fields(engine::FieldList<SkillWingConfig>& f) {
    BaseFields(f);
    f.Field("WingProps", &SkillWingConfig::WingProps);
  }
};

}  // namespace game
