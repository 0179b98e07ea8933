// The droppings of the time the farm was closed: the stamp on the trusted clock, the span to
// the device's own clock, the weighted draws, the cap, and what stops the loop.
#include "engine/core/Random.h"
#include "engine/platform/DateTime.h"
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

// Every float draw at its low end (so each offline attempt takes 20 s); the offline draws
// over [0, S + 100) from a script (empty: the top, which never yields); other integer
// draws at their low end.
class OfflineDraws : public engine::Random {
 public:
  int span = 0;  // S + 100 (or S) of the draws to script
  std::deque<int> draws;
  int asked = 0;
  int Range(int min, int maxExclusive) override {
    if (min == 0 && maxExclusive == span) {
      ++asked;
      if (draws.empty()) return maxExclusive - 1;
      const int v = draws.front();
      draws.pop_front();
      return v;
    }
    return min;
  }
  float Value() override { return 0; }
};

class FarmClockTest : public FarmTest {
 protected:
  OfflineDraws* draws = nullptr;
  // Opens the farm with scripted draws and runs past its offline step.
  void OpenScripted(int span, std::deque<int> script = {}) {
    Open([&](engine::World& w) {
      auto r = std::make_unique<OfflineDraws>();
      r->span = span;
      r->draws = std::move(script);
      draws = r.get();
      w.SetRandom(std::move(r));
    });
    run->StepSeconds(0.15);
  }
  std::string Stamp() { return game.store().GetString("LastMakeShitTime"); }
};

TEST_F(FarmClockTest, AFirstVisitMakesNothingAndStampsOnlyWhenLeft) {
  Learnt();
  Store({1});
  OpenScripted(130, {0, 0, 0});
  EXPECT_TRUE(Droppings().empty());
  EXPECT_EQ(draws->asked, 0);
  EXPECT_EQ(Stamp(), "");
  Leave();
  EXPECT_NE(Stamp(), "");

  // Leaving again before the offline step ran keeps the stamp: the time away is not lost.
  const std::string first = Stamp();
  game.device().AdvanceSeconds(500);
  Open();
  Leave();
  EXPECT_EQ(Stamp(), first);
}

TEST_F(FarmClockTest, ThousandSecondsAwayWithOneSlimeOfWeightThirtyDrawsOncePerTwentySecondsUpToTheCap) {
  Learnt();
  Store({1});
  Open();
  run->StepSeconds(0.2);
  Leave();
  game.device().AdvanceSeconds(1000);
  OpenScripted(130);  // 30 + 100: nothing yields
  EXPECT_EQ(draws->asked, 49) << "1000 s at 20 s an attempt, the last one landing on 0";
  EXPECT_TRUE(Droppings().empty());
  Leave();

  // Three droppings still lie there; every draw yields now: the farm stops at 20.
  Store({1}, {1, 1, 1});
  game.device().AdvanceSeconds(1000);
  OpenScripted(130, std::deque<int>(40, 29));
  EXPECT_EQ(draws->asked, 17);
  EXPECT_EQ(Droppings().size(), 20u);
  ExpectRecordMatchesFarm();
}

TEST_F(FarmClockTest, TheSpanRunsFromTheTrustedStampToTheDeviceClock) {
  Learnt();
  Store({1, 2});  // weights 30 + 30 = 60: r in [0, 160)
  // The trusted clock starts from a stored start-up: moving the device clock does not move it.
  game.store().SetString("StartupTime", engine::DateTime::FormatStamp(
                                            *engine::DateTime::Ticks(2026, 3, 7, 11, 0, 0)));
  game.device().SetUptime(3600 * 1000);  // trusted now: 12:00, as the device says
  Open();
  run->StepSeconds(0.2);
  Leave();

  game.device().SetLocalNow(2026, 3, 8, 12);  // a day ahead on the device only
  OpenScripted(160, std::deque<int>(100, 0));
  EXPECT_EQ(Droppings().size(), 20u) << "a day ahead: at most the cap";
  Leave();

  Store({1, 2});
  game.device().SetLocalNow(2026, 3, 6, 12);  // a day behind
  OpenScripted(160, std::deque<int>(100, 0));
  EXPECT_EQ(draws->asked, 0);
  EXPECT_TRUE(Droppings().empty()) << "a span of 0 or less makes nothing";
}

TEST_F(FarmClockTest, TenYearsAwayWithNoWeightAtAllEndsAtOnce) {
  Learnt();
  Store({1, 1});
  Open();
  run->StepSeconds(0.2);
  Leave();
  const std::string before = Stamp();
  // No row can ever drop (S = 0: r in [0, 100), never below a running sum of 0).
  for (auto& row : game::MergeResCreateSO::Instance().mergeResList) row.weight = 0;
  game.device().AdvanceSeconds(10.0 * 365 * 86400);
  OpenScripted(100);
  EXPECT_EQ(draws->asked, 0) << "no draw is made at all";
  EXPECT_TRUE(Droppings().empty());
  EXPECT_NE(Stamp(), before) << "caught up";
}

}  // namespace
}  // namespace farm_test
