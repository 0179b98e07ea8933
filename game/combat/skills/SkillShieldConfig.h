#pragma once
// The shield skill's asset: layers and regrowth time per skill level.
#include "game/combat/skills/BaseSkillConfig.h"

#include <vector>

namespace game {

class SkillShieldConfig : public BaseSkillConfig {
 public:
  struct ShieldProp {
    int shieldNumber = 1;
    float restoreTime = 5;  // seconds of scaled time per layer
    static void Fields(engine::FieldList<ShieldProp>& f) {
      f.Field("shieldNumber", &ShieldProp::shieldNumber).Field("restoreTime", &ShieldProp::restoreTime);
    }
  };

  std::vector<ShieldProp> shieldProps;  // entry l - 1 for skill level l

  // The entry of skill level `level`: the last one for a level past the list, none for an
  // empty list (both logged once per asset).
  const ShieldProp* PropOfLevel(int level) const { return LevelEntry(shieldProps, level, "shieldProps"); }

  static void Fields(engine::FieldList<SkillShieldConfig>& f) {
    BaseFields(f);
    f.Field("shieldProps", &SkillShieldConfig::shieldProps);
  }
};

}  // namespace game
