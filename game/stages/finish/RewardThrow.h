#pragma once
// How a stage's reward leaves its chest or cage: the batch size of a paced throw and the reward
// list of a name (each row's amount for a chapter is GameConfig::LootRes::DropCount).
#include "game/data/config/GameConfig.h"

#include <string_view>

namespace game {

class RewardThrow {
 public:
  // Loot per frame so that `n` leaves over `seconds` at a frame of `frameSeconds`: at least 1,
  // halves to even.
  static int BatchSize(int n, float seconds, float frameSeconds);
  // The first reward list named `chestName`; nullptr when there is none.
  static const GameConfig::RewardDropBase* Find(std::string_view chestName);
};

}  // namespace game
