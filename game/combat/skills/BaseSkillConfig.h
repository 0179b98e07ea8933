#pragma once
// The configuration asset of a skill type, "Config/Skill/<type name>": its name and icon
// and, for the kinds that have them, the values per skill level. The asset names its kind
// ("kind": "SkillShieldConfig"), so that a skill can tell an asset of the wrong kind and keep
// its own defaults. Loaded once per run on first use and never changed.
//
//   const BaseSkillConfig* c = BaseSkillConfig::Load(SkillType::Shield);
//   if (auto* shield = dynamic_cast<const SkillShieldConfig*>(c)) ...
#include "game/data/types/SkillType.h"

#include "engine/core/FieldRegistry.h"

#include <string>
#include <string_view>

namespace game {

class BaseSkillConfig {
 public:
  virtual ~BaseSkillConfig() = default;

  std::string kind = "BaseSkillConfig";
  SkillType skillType = SkillType::Shield;
  std::string skillName;
  std::string skillIcon;  // sprite resource path

  static constexpr std::string_view kFolder = "Config/Skill/";
  // "Config/Skill/Shield" and so on.
  static std::string PathOf(SkillType type);

  // The asset of `type`, loaded on first use and kept for the run; nullptr (logged once)
  // when it is missing, unreadable or of no known kind.
  static const BaseSkillConfig* Load(SkillType type);

  static void Fields(engine::FieldList<BaseSkillConfig>& f) { BaseFields(f); }

 protected:
  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("kind", &BaseSkillConfig::kind)
        .Field("skillType", &BaseSkillConfig::skillType)
        .Field("skillName", &BaseSkillConfig::skillName)
        .Field("skillIcon", &BaseSkillConfig::skillIcon);
  }
};

}  // namespace game
