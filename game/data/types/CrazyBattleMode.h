#pragma once
// The three ways of playing the Crazy mode.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class CrazyBattleMode : int { Simulate = 0, OutsideDefense = 1, CityDefense = 2 };

inline constexpr EnumEntry<CrazyBattleMode> kCrazyBattleModeNames[] = {
    {CrazyBattleMode::Simulate, "Simulate"},
    {CrazyBattleMode::OutsideDefense, "OutsideDefense"},
    {CrazyBattleMode::CityDefense, "CityDefense"},
};
constexpr std::span<const EnumEntry<CrazyBattleMode>> EnumEntries(CrazyBattleMode) { return kCrazyBattleModeNames; }

}  // namespace game
