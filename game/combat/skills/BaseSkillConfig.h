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
#include "engine/core/Log.h"

#include <string>
#include <string_view>
#include <vector>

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
  // Entry `level` - 1 of `list`: the last one for a level past the list, none for an empty
  // list (both logged once per asset).
  template <class P>
  const P* LevelEntry(const std::vector<P>& list, int level, std::string_view listName) const {
    if (list.empty()) {
      if (!warned_) engine::Log::Error("{}: {} is empty; the skill keeps its defaults", skillName, listName);
      warned_ = true;
      return nullptr;
    }
    const size_t i = level > 1 ? static_cast<size_t>(level - 1) : 0;
    if (i < list.size()) return &list[i];
    if (!warned_)
      engine::Log::Warn("{}: {} has no entry for level {} ({} entries); the last one serves", skillName, listName, level,
                        list.size());
    warned_ = true;
    return &list.back();
  }
  mutable bool warned_ = false;

  template <class T>
  static void BaseFields(engine::FieldList<T>& f) {
    f.Field("kind", &BaseSkillConfig::kind)
        .Field("skillType", &BaseSkillConfig::skillType)
        .Field("skillName", &BaseSkillConfig::skillName)
        .Field("skillIcon", &BaseSkillConfig::skillIcon);
  }
};

}  // namespace game
