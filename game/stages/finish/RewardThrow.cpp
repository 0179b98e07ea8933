#include "game/stages/finish/RewardThrow.h"

#include <algorithm>
#include <cmath>

namespace game {

int RewardThrow::BatchSize(int n, float seconds, float frameSeconds) {
  if (seconds <= 0) return std::max(1, n);
  // nearbyint rounds halves to even under the default rounding mode.
  const double b = std::nearbyint(static_cast<double>(n) / seconds * frameSeconds);
  return std::max(1, static_cast<int>(b));
}

const GameConfig::RewardDropBase* RewardThrow::Find(std::string_view chestName) {
  for (const GameConfig::RewardDropBase& entry : GameConfig::Instance().rewardDrop)
    if (entry.chestName == chestName) return &entry;
  return nullptr;
}

}  // namespace game
