#pragma once
// The scene's skills. Every slime level the farm has reached grants the skills its row of
// the slime-level table names; a skill named by several levels has a level equal to the
// number of times it is named. The shield and the drone are scene objects made here; the
// collect range, the control time and the companion slots are numbers their users read.
//
//   SkillControl::Instance()->GetSkillLevel(SkillType::AttachDuration);
//   if (SkillControl::Instance()->UseShield()) return;  // the hit is absorbed
//
// One per scene: found, or made as the object "SkillControl", at the first use of
// Instance(), which is also when the levels are counted (so a farm level reached during a
// stage counts from the next scene on).
#include "game/combat/skills/ISkillControl.h"
#include "game/data/types/SkillType.h"

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>

namespace game {

class SkillBase;

class SkillControl : public engine::Component, public ISkillControl {
 public:
  std::map<SkillType, engine::Ref<SkillBase>> skillDict;  // the skill objects of this scene
  std::map<SkillType, int> skillLevelDict;                // types that have a level

  // nullptr only without a world or while it shuts down.
  static SkillControl* Instance();

  // Recounts skillLevelDict over slime levels 1 to the farm's top level. A row missing for
  // some level is skipped; a token that names no skill type is logged and skipped.
  void LoadSkillConfig();
  // Makes the shield and the drone, for the types that have a level, in "MainStage",
  // "SurviveStage" and "Mainbase"; nothing in other scenes.
  void LoadSkill() override;

  int GetSkillLevel(SkillType type) override;
  // Companion weapon slots: GameConfig::weaponSlimeMaxCount in the Crazy mode, else the
  // slot skill's count from "Config/Skill/Slot", capped by that maximum.
  int GetSlotNumber();
  // Takes a shield layer when one stands; true means the hit is absorbed.
  bool UseShield() override;

  // The scenes where LoadSkill makes skill objects.
  static bool SceneHasSkills(std::string_view sceneName);

  void Awake() override;
};

}  // namespace game
