// The boss chest: walked into once, its pour per frame at 60 frames a second (halves to
// even), a stopped clock, and the hub left mid-pour.
#include "tests/game/base/defence/DefenceWorld.h"

namespace defence_test {
namespace {

using game::ResType;

class ChestTest : public DefenceWorldTest {
 protected:
  game::MainSceneChestTrigger* Chest(int coin, int diamond) {
    game::MainSceneChestTrigger* c = waves->CreateCheat(1, {18, 0, 0});
    if (c) c->SetLootObject(coin, diamond);
    return c;
  }
  static std::vector<int> Expect(int count, int each, int rest = 0) {
    std::vector<int> v(static_cast<size_t>(count), each);
    if (rest) v.push_back(rest);
    return v;
  }
};

TEST_F(ChestTest, ThePourAtSixtyFramesASecond) {
  struct Case {
    int coin, diamond;
    std::vector<int> coins, diamonds;
  } cases[] = {
      {250, 55, Expect(62, 4, 2), Expect(55, 1)},  // 4.17 -> 4; 0.92 -> 1
      {90, 0, Expect(45, 2), {}},                  // 1.5 -> 2, halves to even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coin);
    game.store().DeleteAll();
    OpenDefence();
    game::MainSceneChestTrigger* chest = Chest(c.coin, c.diamond);
    ASSERT_NE(chest, nullptr);
    run->Step();
    chest->Triggered();
    chest->Triggered();  // walking in again changes nothing
    // The chest is freed at the end of the frame it is destroyed in: ask through a handle.
    const engine::Ref<game::MainSceneChestTrigger> held(chest);
    ASSERT_TRUE(run->StepUntil([&] { return !held.Get() || !held->object().activeInHierarchy(); }, 60 * 4));
    EXPECT_EQ(Prices(ResType::Coin), c.coins);
    EXPECT_EQ(Prices(ResType::Diamond), c.diamonds);
    EXPECT_EQ(defence->CoinNumber(), c.coin);
    EXPECT_EQ(defence->DiamondNumber(), c.diamond);
  }
}

TEST_F(ChestTest, AStoppedClockStillEmptiesTheChest) {
  OpenDefence();
  game::MainSceneChestTrigger* chest = Chest(250, 55);
  run->Step();
  (*run)->time().SetTimeScale(0);
  chest->Triggered();
  chest->ChestOpened();  // the opening's end (its animation stands still at time scale 0)
  run->StepSeconds(1.3);
  (*run)->time().SetTimeScale(1);
  EXPECT_EQ(Sum(ResType::Coin), 250);
  EXPECT_EQ(Sum(ResType::Diamond), 55);
  EXPECT_TRUE(Chests().empty());
}

TEST_F(ChestTest, LeftMidPourNothingIsLostOrPaidTwice) {
  OpenDefence();
  game::MainSceneChestTrigger* chest = Chest(250, 55);
  run->Step();
  chest->Triggered();
  chest->ChestOpened();
  run->Step(10);
  EXPECT_EQ(Stored(game::EnemyMainBase::kCreateCheatLevel, -1), -1);
  OpenDefence();
  EXPECT_EQ(Sum(ResType::Coin), 250);
  EXPECT_EQ(Sum(ResType::Diamond), 55);
  EXPECT_TRUE(Chests().empty());
}

}  // namespace
}  // namespace defence_test
