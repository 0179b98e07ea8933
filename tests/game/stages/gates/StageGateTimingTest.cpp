// The pacing of a gate's diamond throw and its refresh countdown.
#include "game/stages/gates/StageGateTiming.h"

#include <gtest/gtest.h>

namespace {

using game::DiamondThrowPlan;
using game::StageGateTiming;

// Checks plain arithmetic without a world: how a diamond count becomes a paced series of batches,
// and how elapsed time becomes a mm:ss text. The throw loop adds up BatchOf by zero-based index
// until the count is reached, as a thrower would.
TEST(DiamondThrow, PacesTheThrowByCount) {
  struct Case {
    int n;
    float duration, interval;
    int throws, batch, used, lastBatch;  // used: the throw that reaches n (from 1)
  };
  // For 500, 2 s at 0.01 s gives 200 planned throws, and 500 / 200 rounds up to batches of 3.
  // After 166 throws 498 are out, so the 167th carries 2 and the rest carry 0.
  const Case cases[] = {
      {5, 1, 0.1f, 10, 1, 5, 1},          {100, 1, 0.01f, 100, 1, 100, 1},
      {500, 2, 0.01f, 200, 3, 167, 2},    {1001, 3, 0.01f, 300, 4, 251, 1},
      {1, 1, 0.1f, 10, 1, 1, 1},          {5000, 3, 0.01f, 300, 17, 295, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const DiamondThrowPlan p = DiamondThrowPlan::For(c.n);
    EXPECT_FLOAT_EQ(p.duration, c.duration);
    EXPECT_FLOAT_EQ(p.interval, c.interval);
    EXPECT_EQ(p.throws, c.throws);
    EXPECT_EQ(p.batch, c.batch);
    int sum = 0, used = 0;
    for (int i = 0; i < p.throws && sum < c.n; ++i) {
      sum += p.BatchOf(i, c.n);
      used = i + 1;
    }
    EXPECT_EQ(sum, c.n) << "every diamond is thrown, none twice";
    EXPECT_EQ(used, c.used);
    EXPECT_EQ(p.BatchOf(used - 1, c.n), c.lastBatch);
    EXPECT_EQ(p.BatchOf(used, c.n), 0);
  }
  EXPECT_EQ(DiamondThrowPlan::For(0).throws, 0);
  EXPECT_EQ(DiamondThrowPlan::For(-4).throws, 0);
}

TEST(StageRefresh, CountsDownFromTheRefreshTimeAndNeverAbove) {
  struct Case {
    double elapsed;
    const char* shown;
  };
  // Fractions are dropped: 179.4 leaves 0.6 s, shown as 00:00. Negative elapsed time is capped at
  // the full 180 s.
  for (const Case& c : {Case{60, "02:00"}, Case{0, "03:00"}, Case{179.4, "00:00"}, Case{200, "00:00"},
                        Case{-3600, "03:00"}, Case{-0.5, "03:00"}}) {
    SCOPED_TRACE(c.elapsed);
    EXPECT_EQ(StageGateTiming::FormatCountdown(StageGateTiming::LeftSeconds(c.elapsed, 180)), c.shown);
  }
  EXPECT_LE(StageGateTiming::LeftSeconds(-1e6, 180), 180);
  EXPECT_EQ(StageGateTiming::FormatCountdown(59 * 60 + 59.9), "59:59");
}

}  // namespace
