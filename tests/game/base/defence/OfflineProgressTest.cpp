// The time the hub stood closed, fired by the towers and handed out as coins: the two
// divisors, the robot's bonus, the stamp in every state it can be found in, the device's own
// clock moved, and how the rounds pass from tower to tower.
#include "tests/game/base/defence/DefenceFixture.h"

#include "engine/platform/DateTime.h"

namespace defence_test {
namespace {

using game::MainEnemyContainer;
using game::ResType;

TEST(OfflineShots, FirstOpeningReturnAndNoTime) {
  struct Case {
    double seconds;
    int keep;
    double divisor;
    int64_t shots;
  } cases[] = {
      {3600, 600, MainEnemyContainer::kFirstOpenDivisor, 140},  // (3600 + 600) / 30
      {120, 600, MainEnemyContainer::kReturnDivisor, 60},       // (120 + 120) / 4
      {29, 0, 30, 0},
      {0, 600, 4, 0},
      {-86400, 600, 4, 0},  // the clock was set back
      {1e15, 600, 4, 250000000000150},  // far beyond an int: counted, not wrapped
  };
  for (const Case& c : cases) EXPECT_EQ(MainEnemyContainer::OfflineShots(c.seconds, c.keep, c.divisor), c.shots) << c.seconds;
}

TEST_F(DefenceTest, TheStampInEveryStateItCanBeFound) {
  // One tower with plenty of rounds: the coins thrown are the shots charged.
  struct Case {
    const char* name;
    std::function<void()> stamp;
    int coins;
  } cases[] = {
      {"absent", [] {}, 0},
      {"empty", [&] { game.store().SetString("MainEnemyOutLine", ""); }, 0},
      {"garbage", [&] { game.store().SetString("MainEnemyOutLine", "yesterday"); }, 0},
      {"in the future", [&] { StampSecondsAgo(-7200); }, 0},
      {"an hour ago", [&] { StampSecondsAgo(3600); }, 140},
      {"an hour ago, comma as decimal point", [&] {
         std::string s = MainEnemyContainer::DoubleToString(MainEnemyContainer::CurrentTime() - 3600 + 0.25);
         std::replace(s.begin(), s.end(), '.', ',');
         game.store().SetString("MainEnemyOutLine", s);
       }, 140},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game.store().DeleteAll();
    MainEnemyContainer::b_ActiveGame = false;
    c.stamp();
    Open({3600});
    EXPECT_EQ(Stocks(), std::vector<int>{3600 - c.coins});
    EXPECT_EQ(towers[0]->ammo, 3600 - c.coins);
    EXPECT_EQ(defence->CoinNumber(), c.coins);
    EXPECT_EQ(Sum(ResType::Coin), c.coins);
    // The stamp now reads as the current time, written locale-free.
    EXPECT_NEAR(MainEnemyContainer::GetDouble("MainEnemyOutLine", 0), MainEnemyContainer::CurrentTime(), 1e-6);
  }
}

TEST_F(DefenceTest, TheDeviceClockMovedADayEitherWay) {
  for (int days : {1, -1}) {
    SCOPED_TRACE(days);
    game.store().DeleteAll();
    MainEnemyContainer::b_ActiveGame = false;
    StampSecondsAgo(0);
    // The user sets the device clock; the stamp is on the device's own clock, so a day
    // ahead is charged as a day away, and a day back as nothing.
    game.device().SetUtcNow(engine::DateTime::AddSeconds(game.device().UtcNowTicks(), days * 86400.0));
    Open({5000});
    const int expected = days > 0 ? (86400 + 600) / 30 : 0;
    EXPECT_EQ(defence->CoinNumber(), expected);
    EXPECT_EQ(Stocks(), std::vector<int>{5000 - expected});
  }
}

TEST_F(DefenceTest, RoundsPassFromTowerToTowerAndTheRobotsKeepTimeIsReadBeforeItStarts) {
  struct Case {
    bool firstOpening;
    double away;
    std::vector<int> after;
    int coins;
  } cases[] = {
      {true, 3600, {0, 0, 0, 0}, 100},   // 140 shots, more than all stock
      {false, 120, {0, 20, 0, 20}, 60},  // 60 shots: 50 from the first, 10 from the second
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstOpening);
    game.store().DeleteAll();
    game.store().SetInt("MainEnemy_CoinNumber", 7);  // lying from the last visit
    MainEnemyContainer::b_ActiveGame = !c.firstOpening;
    StampSecondsAgo(c.away);
    Open({50, 30, 0, 20});
    EXPECT_EQ(Stocks(), c.after);
    for (size_t i = 0; i < towers.size(); ++i) EXPECT_EQ(towers[i]->ammo, c.after[i]);
    EXPECT_EQ(defence->CoinNumber(), c.coins + 7);
    EXPECT_EQ(Sum(ResType::Coin), c.coins + 7);
    EXPECT_TRUE(MainEnemyContainer::b_ActiveGame);
    // Towers are refreshed at creation; the robot starts only before the first frame.
    EXPECT_EQ(towers[0]->levelUpdates, 1);
    run->Step();
    EXPECT_EQ(run->world().FindObjectOfType<FakeRobot>()->inits, 1);
  }
}

TEST_F(DefenceTest, ALockedTowerIsChargedButKeepsItsLiveCount) {
  StampSecondsAgo(3600);
  game.store().SetInt(TowerKey(0), 10);
  run = game.NewRun();
  engine::SceneObject* root = (*run)->CreateObjectInactive("MainEnemyContainer");
  auto* t = (*run)->CreateObject("Tower", &root->transform())->AddComponent<FakeTower>();
  t->unlocked = false;
  t->ammo = -1;
  root->AddComponent<MainEnemyContainer>();
  root->SetActive(true);
  EXPECT_EQ(game.store().GetInt(TowerKey(0), 0), 0);
  EXPECT_EQ(t->ammo, -1);
}

TEST_F(DefenceTest, UnclaimedLootComesBackInPilesAtTheDropPointAndTheStampRepeats) {
  game.store().SetInt("MainEnemy_CoinNumber", 250);
  game.store().SetInt("MainEnemy_DiamondNumber", 7);
  game.store().SetInt("MainEnemy_CardNumber", 0);
  Open();
  std::vector<int> coins = Prices(ResType::Coin);
  EXPECT_EQ(coins.size(), 40u);
  EXPECT_EQ(std::count(coins.begin(), coins.end(), 7), 10);
  EXPECT_EQ(std::count(coins.begin(), coins.end(), 6), 30);
  EXPECT_EQ(Prices(ResType::Diamond), std::vector<int>(7, 1));
  EXPECT_TRUE(Prices(ResType::Card).empty());
  for (game::LootRes* r : Lying()) EXPECT_EQ(r->transform().parent(), &drop->transform());
  EXPECT_EQ(defence->CoinNumber(), 250);
  EXPECT_EQ(defence->DiamondNumber(), 7);

  // Written again every 4 s of game time while the hub runs.
  game.store().SetString("MainEnemyOutLine", "1");
  run->StepSeconds(3.9);
  EXPECT_EQ(game.store().GetString("MainEnemyOutLine"), "1");
  run->StepSeconds(0.2);
  EXPECT_NEAR(MainEnemyContainer::GetDouble("MainEnemyOutLine", 0), MainEnemyContainer::CurrentTime(), 1e-6);
}

}  // namespace
}  // namespace defence_test
