// What the defence throws and how it counts what lies unclaimed: piles, the lying-loot cap,
// pick-ups (credit and counter in one commit), and the clean zone's play time.
#include "tests/game/base/defence/DefenceFixture.h"

#include "game/data/save/GameData.h"
#include "game/framework/analytics/AnalyticsEvents.h"
#include "game/framework/analytics/AnalyticsSink.h"

namespace defence_test {
namespace {

using game::LootObject;
using game::ResType;

TEST_F(DefenceTest, PilesBySize) {
  struct Case {
    int n;
    std::vector<int> piles;
  } cases[] = {
      {7, std::vector<int>(7, 1)},
      {0, {}},
      {-5, {}},
      {25, {3, 3, 3, 3, 3, 2, 2, 2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    game.store().DeleteAll();
    Open();
    defence->DoThrowRes(LootObject::Coin, {0, 0, 0}, c.n);
    EXPECT_EQ(Prices(ResType::Coin), c.piles);
    EXPECT_EQ(defence->CoinNumber(), std::max(c.n, 0));
  }
  // 250: 40 piles, 10 of 7 and 30 of 6 (the offline test checks them one by one).
  game.store().DeleteAll();
  Open();
  defence->DoThrowRes(LootObject::Diamond, {0, 0, 0}, 250);
  EXPECT_EQ(Prices(ResType::Diamond).size(), 40u);
}

TEST_F(DefenceTest, OverAThousandPiecesLyingNothingIsMadeButNothingIsLost) {
  Open();
  for (int i = 0; i < 1001; ++i) defence->ThrowCountedPiece(LootObject::Coin, {0, 0, 0}, 1);
  ASSERT_EQ(Lying().size(), 1001u);
  defence->ThrowRes(LootObject::Diamond, {0, 0, 0}, 5);
  EXPECT_TRUE(Prices(ResType::Diamond).empty());
  EXPECT_EQ(game.store().GetInt("MainEnemy_DiamondNumber"), 5);

  // Thrown again at the next opening.
  run.reset();
  Open();
  EXPECT_EQ(Sum(ResType::Diamond), 5);
}

TEST_F(DefenceTest, APickUpCreditsAndUncountsInOneCommit) {
  game.UseFileStore();
  Open();
  defence->ThrowRes(LootObject::Coin, {0, 0, 0}, 7);
  ASSERT_EQ(Prices(ResType::Coin), std::vector<int>{7});
  const int before = game::GameData::Instance().GetResourceByType(ResType::Coin);
  int commits = 0;
  game.store().SetCommitHook([&] { ++commits; });
  Lying()[0]->LootItem();
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(ResType::Coin), before + 7);
  EXPECT_EQ(game.store().GetInt("MainEnemy_CoinNumber"), 0);
  game.store().SetCommitHook({});

  // A counter never goes below 0 (a piece outlived a lost counter).
  defence->ThrowRes(LootObject::Card, {0, 0, 0}, 3);
  defence->SetCardNumber(1);
  Lying()[0]->LootItem();
  EXPECT_EQ(defence->CardNumber(), 0);
  EXPECT_EQ(game.store().GetInt("MainEnemy_CardNumber", -1), 0);
}

TEST_F(DefenceTest, TowerPlayCountsOnlyStaysOverFiveSeconds) {
  game::AnalyticsSink sink;
  game::AnalyticsSink::SetCurrent(&sink);
  Open();
  for (double seconds : {5.0, 5.5}) {
    SCOPED_TRACE(seconds);
    defence->OnTriggeredClean();
    run->StepFrame(seconds);
    defence->OnTriggerOffClean();
  }
  game::AnalyticsSink::SetCurrent(nullptr);
  ASSERT_EQ(sink.events().size(), 1u);
  EXPECT_EQ(sink.events()[0].name, game::AnalyticsEvents::TowerPlay);
  const auto* t = sink.events()[0].parameters.Find("towerTime");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(*t, game::AnalyticsValue(5));
}

}  // namespace
}  // namespace defence_test
