// Whole numbers from float formulas: halves go to the even neighbour.
#include "game/framework/core/GameMath.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(GameMath, RoundToIntTiesToEven) {
  struct Case {
    double in;
    int out;
  } cases[] = {{2.5, 2},   {3.5, 4},   {-2.5, -2}, {-3.5, -4},   {0.5, 0},          {1.5, 2},
               {7.5, 8},   {4.5, 4},   {5.5, 6},   {2.4999, 2},  {2.5001, 3},       {-0.4, 0},
               {1e12, INT_MAX}, {-1e12, INT_MIN}, {std::nan(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(game::GameMath::RoundToInt(c.in), c.out);
  }
  // Float formulas: 5 + 5 × 0.5 in single precision.
  const float base = 5, bonus = 0.5f;
  EXPECT_EQ(game::GameMath::RoundToInt(base + base * bonus), 8);
}

}  // namespace
