/*
 * Defines the kinds of level part and links them to their text names. EnumText passes data text to
 * the helpers of EnumNames.h, which find the table through EnumEntries.
 */
#pragma once
// Kinds of level parts of a stage.
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

// StartPart is 0, so it is also what a zero-initialised field holds; there is no None.
enum class PartType : int { StartPart = 0, BattlePart = 1, RestPart = 2, BossPart = 3, BonusPart = 4, SurvivePart = 5, RacePart = 6 };

inline constexpr EnumEntry<PartType> kPartTypeNames[] = {
    {PartType::StartPart, "StartPart"},
    {PartType::BattlePart, "BattlePart"},
    {PartType::RestPart, "RestPart"},
    {PartType::BossPart, "BossPart"},
    {PartType::BonusPart, "BonusPart"},
    {PartType::SurvivePart, "SurvivePart"},
    {PartType::RacePart, "RacePart"},
};
constexpr std::span<const EnumEntry<PartType>> EnumEntries(PartType) { return kPartTypeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Data fields name the kind ("partType": "BossPart").
template <>
struct EnumText<game::PartType> {
  static bool Parse(std::string_view t, game::PartType& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::PartType v) { return game::EnumName(v); }
};
}  // namespace engine
