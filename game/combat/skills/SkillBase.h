#pragma once
// Base of the skills that exist as scene objects (the shield and the drone). A skill made
// for the player stays on the body the player controls and grows and shrinks with it; a
// display copy (made under a given root, as the farm does) only animates in place.
//
//   SkillBase* s = SkillBase::CreateSkill(SkillType::Shield, 2, nullptr);  // for the player
//   SkillBase::CreateSkill(SkillType::Wing, 1, skillPoint);               // display copy
#include "game/combat/skills/BaseSkillConfig.h"
#include "game/data/config/ConfigAssetLoader.h"

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"

#include <string>

namespace game {

class SkillBase : public engine::Component {
 public:
  enum class SkillCastType : int { CastSkill = 0, Passive = 1 };

  float radius = 2.5f;
  SkillCastType skillCastType = SkillCastType::CastSkill;
  engine::Ref<engine::Transform> followTrans;
  int skillLevel = 1;
  bool isFollowPlayer = true;
  SkillType skillType = SkillType::Shield;
  bool IsSkillShowOnly = false;
  float saveScale = 1;
  const BaseSkillConfig* baseSkillConfig = nullptr;

  // Level 0: none. Otherwise "Prefabs/Skill/Skill_<type>" under `rootGo` (a display copy),
  // or under the player container when `rootGo` is none; none (logged) when the template
  // is missing or carries no skill.
  static SkillBase* CreateSkill(SkillType type, int level, engine::SceneObject* rootGo);
  static std::string PrefabPath(SkillType type);
  // Initialises a made skill at `level` from its configuration asset.
  void CreateSkill(int level);

  virtual void InitSkill() {}
  virtual void SkillUpdate() {}
  virtual bool CanUseSkill() { return false; }
  virtual void UseSkill() {}

  // Onto the controlled body (unless a display copy or not following) and its scale.
  void UpdatePos();

  void Update() override;

  static void Fields(engine::FieldList<SkillBase>& f) { BaseFields(f); }

 protected:
  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("radius", &SkillBase::radius)
        .Field("skillCastType", &SkillBase::skillCastType)
        .Field("followTrans", &SkillBase::followTrans)
        .Field("skillLevel", &SkillBase::skillLevel)
        .Field("isFollowPlayer", &SkillBase::isFollowPlayer)
        .Field("skillType", &SkillBase::skillType);
  }
};

}  // namespace game

namespace engine {
template <>
struct EnumText<game::SkillBase::SkillCastType> {
  static bool Parse(std::string_view t, game::SkillBase::SkillCastType& v) {
    if (t == "CastSkill") v = game::SkillBase::SkillCastType::CastSkill;
    else if (t == "Passive") v = game::SkillBase::SkillCastType::Passive;
    else return false;
    return true;
  }
  static std::string Name(game::SkillBase::SkillCastType v) {
    return v == game::SkillBase::SkillCastType::Passive ? "Passive" : "CastSkill";
  }
};
}  // namespace engine
