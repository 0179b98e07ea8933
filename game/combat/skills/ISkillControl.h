#pragma once
// What the player side asks of the hero's skills (SkillControl implements it and registers
// through SeamSlot<ISkillControl>): loading them with the scene, their levels, and whether
// the shield takes a hit. Without skills: nothing loads, every level is 0, no shield.
#include "game/data/types/SkillType.h"
#include "game/framework/core/SeamSlot.h"

namespace game {

class ISkillControl {
 public:
  virtual ~ISkillControl() = default;
  virtual void LoadSkill() {}
  virtual int GetSkillLevel(SkillType /*skillType*/) { return 0; }
  // True when a shield layer absorbed the whole hit.
  virtual bool UseShield() { return false; }

  // The scene's skill controller is made on first use: SkillControl installs how.
  static inline ISkillControl* (*findOrCreate)() = nullptr;

  static ISkillControl& Instance() {
    static ISkillControl none;
    if (ISkillControl* live = SeamSlot<ISkillControl>::Get()) return *live;
    if (findOrCreate)
      if (ISkillControl* made = findOrCreate()) return *made;
    return none;
  }
};

}  // namespace game
