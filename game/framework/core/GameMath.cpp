#include "game/framework/core/GameMath.h"

#include <climits>
#include <cmath>

namespace game {

int GameMath::RoundToInt(double value) {
  if (std::isnan(value)) return 0;
  // nearbyint under the default round-to-nearest mode ties to even; std::round would not.
  double r = std::nearbyint(value);
  if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(r);
}

}  // namespace game
