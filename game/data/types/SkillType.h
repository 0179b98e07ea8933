/*
 * Defines the hero's skills and links them to text: EnumText calls the EnumNames.h helpers, which
 * read the table through EnumEntries.
 */
#pragma once
// The hero's skills.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class SkillType : int { Shield = 0, Wing = 1, CollectRange = 2, AttachDuration = 3, Slot = 4 };

inline constexpr EnumEntry<SkillType> kSkillTypeNames[] = {
    {SkillType::Shield, "Shield"},
    {SkillType::Wing, "Wing"},
    {SkillType::CollectRange, "CollectRange"},
    {SkillType::AttachDuration, "AttachDuration"},
    {SkillType::Slot, "Slot"},
};
constexpr std::span<const EnumEntry<SkillType>> EnumEntries(SkillType) { return kSkillTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Data fields name the skill by member.
template <>
struct EnumText<game::SkillType> {
  // The name must match exactly; "wing" or "1" returns false and v keeps its value, which for a
  // zero-initialised field is Shield.
  static bool Parse(std::string_view t, game::SkillType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::SkillType v) { return game::EnumName(v); }
};
}  // namespace engine
