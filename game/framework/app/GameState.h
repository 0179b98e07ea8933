#pragma once
// The state of the running game. Movement, firing, aiming and countdowns run only while
// Playing; feature code changes it through GameManager::ChangeGameState.
#include "game/data/types/EnumNames.h"

#include <span>

namespace game {

enum class GameState : int { Prepare = 0, Playing = 1, Success = 2, Fail = 3 };

inline constexpr EnumEntry<GameState> kGameStateNames[] = {
    {GameState::Prepare, "Prepare"},
    {GameState::Playing, "Playing"},
    {GameState::Success, "Success"},
    {GameState::Fail, "Fail"},
};
constexpr std::span<const EnumEntry<GameState>> EnumEntries(GameState) { return kGameStateNames; }

}  // namespace game
