#pragma once
// The status of a mode's building in the save store.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class GameStatus : int { None = 0, Hide = 1, Locked = 2, Unlocked = 3, Wait = 4, Broken = 5 };

inline constexpr EnumEntry<GameStatus> kGameStatusNames[] = {
    {GameStatus::None, "None"},
    {GameStatus::Hide, "Hide"},
    {GameStatus::Locked, "Locked"},
    {GameStatus::Unlocked, "Unlocked"},
    {GameStatus::Wait, "Wait"},
    {GameStatus::Broken, "Broken"},
};
constexpr std::span<const EnumEntry<GameStatus>> EnumEntries(GameStatus) { return kGameStatusNames; }

}  // namespace game
