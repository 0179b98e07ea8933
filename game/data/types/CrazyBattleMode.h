#pragma once
// The three ways of playing the Crazy mode.
#include "game/data/types/EnumNames.h"

#include <span>
#include <string>
#include <string_view>

namespace game {

enum class CrazyBattleMode : int { Simulate = 0, OutsideDefense = 1, CityDefense = 2 };

inline constexpr EnumEntry<CrazyBattleMode> kCrazyBattleModeNames[] = {
    {CrazyBattleMode::Simulate, "Simulate"},
    {CrazyBattleMode::OutsideDefense, "OutsideDefense"},
    {CrazyBattleMode::CityDefense, "CityDefense"},
};
constexpr std::span<const EnumEntry<CrazyBattleMode>> EnumEntries(CrazyBattleMode) { return kCrazyBattleModeNames; }

}  // namespace game

namespace engine {
template <class E>
struct EnumText;
// Scene fields name the mode by member ("crazyBattleMode": "CityDefense").
template <>
struct EnumText<game::CrazyBattleMode> {
  static bool Parse(std::string_view t, game::CrazyBattleMode& v) { return game::EnumFromName(t, v); }
  static std::string Name(game::CrazyBattleMode v) { return game::EnumName(v); }
};
}  // namespace engine
