// Feeding the towers in the generated defence: the hero standing in a tower's feeding zone
// hands it boxes of ten rounds one round each, never past what the tower can hold counting
// the boxes on their way; nothing leaves empty hands or reaches a locked tower; the robot
// walks to the emptiest tower and its own chain feeds it.
#include "game/base/defence/RunGirlMainBase.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "tests/game/base/defence/AmmoWorld.h"

#include <gtest/gtest.h>

namespace defence_test {
namespace {

class TowerFeeding : public AmmoTest {
 protected:
  game::MainSceneTowerContainer* Tower(game::GradesType type) {
    for (auto* t : defence->object().GetComponentsInChildren<game::MainSceneTowerContainer>(true))
      if (t->en_GradesType == type) return t;
    return nullptr;
  }
  // The hub at campaign level `level` with the towers' stored rounds, the waves and the
  // girls' chasers held back so that no tower fires.
  void OpenTowers(int level, const std::vector<int>& stored = {}) {
    ASSERT_TRUE(OpenAmmo(level, {24, 0, -8}, [&](engine::SceneObject& root) {
      for (size_t i = 0; i < stored.size(); ++i) game.store().SetInt(TowerKey(static_cast<int>(i)), stored[i]);
      root.GetComponentInChildren<game::EnemyMainBase>(true)->object().SetActive(false);
      root.GetComponentInChildren<game::RunGirlMainBase>(true)->object().SetActive(false);
    }));
    Ready();
  }
  void IntoFeeding(game::MainSceneTowerContainer* t) { Place(t->FeedPoint()->position() + engine::Vec3(0.3f, 0, 0)); }
};

TEST_F(TowerFeeding, ANearlyFullTowerTakesOneBoxAndStopsAtItsCapacity) {
  OpenTowers(25);
  game::MainSceneTowerContainer* tower = Tower(game::GradesType::TowerA);
  ASSERT_NE(tower, nullptr);
  ASSERT_TRUE(tower->Unlocked());
  tower->i_MaxAmmoCount = 30;
  tower->SetAmmoCount(25);
  defence->i_NowAmmo = 5;

  IntoFeeding(tower);
  int most = 0;
  ASSERT_TRUE(run->StepUntil([&] {
    most = std::max(most, tower->i_flyCount);
    return tower->AmmoCount() == 30 && tower->i_flyCount == 0;
  }, 60 * 5));
  EXPECT_EQ(most, 1);
  EXPECT_EQ(defence->i_NowAmmo, 4);
  run->StepSeconds(2);
  EXPECT_EQ(tower->AmmoCount(), 30);
  EXPECT_EQ(defence->i_NowAmmo, 4);
  EXPECT_EQ(game.store().GetInt("TowerAmmoTowerA"), 30);
  EXPECT_NEAR(tower->AmmoSurplus(), 1, 1e-6);
}

TEST_F(TowerFeeding, BoxesOnTheirWayCountAndEachBringsTenWhileRoundsLast) {
  OpenTowers(25);
  game::MainSceneTowerContainer* tower = Tower(game::GradesType::TowerB);
  ASSERT_EQ(tower->i_MaxAmmoCount, 25);
  defence->i_NowAmmo = 10;
  IntoFeeding(tower);
  int most = 0;
  ASSERT_TRUE(run->StepUntil([&] {
    most = std::max(most, tower->i_flyCount);
    EXPECT_LE(tower->AmmoCount(), 25);
    return tower->AmmoCount() == 25 && tower->i_flyCount == 0;
  }, 60 * 5));
  EXPECT_EQ(most, 3);  // 0, 10 and 20 on their way are below 25; 30 is not
  EXPECT_EQ(defence->i_NowAmmo, 7);
  ASSERT_NE(tower->go_activated.Get(), nullptr);
  EXPECT_TRUE(tower->go_activated->activeSelf());
  EXPECT_FALSE(tower->go_inactivated->activeSelf());
}

TEST_F(TowerFeeding, EmptyHandsSendNothingAndTheZoneShowsIt) {
  OpenTowers(25);
  game::MainSceneTowerContainer* tower = Tower(game::GradesType::TowerC);
  IntoFeeding(tower);
  run->StepSeconds(2);
  EXPECT_TRUE(tower->c_addAmomo.IsRunning());
  EXPECT_EQ(tower->i_flyCount, 0);
  EXPECT_EQ(tower->AmmoCount(), 0);
  EXPECT_TRUE(Flying().empty());
  EXPECT_TRUE(tower->go_inactivated->activeSelf());
  EXPECT_FALSE(tower->go_activated->activeSelf());
  EXPECT_TRUE(tower->go_Tips->activeSelf());
  defence->AddAmmoCount();  // one round arrives from the depot
  ASSERT_TRUE(run->StepUntil([&] { return tower->AmmoCount() == 10; }, 60 * 3));
  EXPECT_EQ(defence->i_NowAmmo, 0);
  EXPECT_FALSE(tower->go_Tips->activeSelf());
  // Leaving stops the chain.
  Place({24, 0, -8});
  run->Step(3);
  EXPECT_FALSE(tower->c_addAmomo.IsRunning());
}

TEST_F(TowerFeeding, ALockedTowerIsFedNothing) {
  OpenTowers(1);
  game::MainSceneTowerContainer* tower = Tower(game::GradesType::TowerA);
  ASSERT_FALSE(tower->Unlocked());
  defence->i_NowAmmo = 5;
  robot->SetAmmoCount(5);
  tower->OnTriggeredAddAmmo();
  tower->OnTriggeredAddAmmoBOT();
  run->StepSeconds(2);
  EXPECT_EQ(tower->i_flyCount, 0);
  EXPECT_EQ(tower->AmmoCount(), 0);
  EXPECT_EQ(defence->i_NowAmmo, 5);
  EXPECT_EQ(robot->AmmoCount(), 5);
  EXPECT_EQ(game.store().GetInt("TowerAmmoTowerA", -1), -1);
}

// 7 of 10 against towers at 0.96, 0.48, 1 and 1: the robot goes to the one at 0.48 (past
// full ones, whose zones take nothing), its chain fills that tower (two boxes: 12 + 10, then
// held at 25), and with 5 left (0.5) it goes back to the depot and fills up.
TEST_F(TowerFeeding, TheRobotFeedsTheEmptiestTowerThroughItsOwnChainThenRefills) {
  OpenTowers(25, {24, 12, 25, 25});
  game::MainSceneTowerContainer* b = Tower(game::GradesType::TowerB);
  ASSERT_EQ(b->AmmoCount(), 12);
  robot->SetAmmoCount(7);
  robot->AdsTime();
  ASSERT_TRUE(run->StepUntil([&] { return b->AmmoCount() == 25; }, 60 * 20));
  run->StepSeconds(0.5);
  EXPECT_EQ(robot->AmmoCount(), 5);
  EXPECT_EQ(Tower(game::GradesType::TowerA)->AmmoCount(), 24);
  EXPECT_EQ(Tower(game::GradesType::TowerC)->AmmoCount(), 25);
  EXPECT_EQ(Tower(game::GradesType::TowerD)->AmmoCount(), 25);
  ASSERT_TRUE(run->StepUntil([&] { return robot->AmmoCount() == robot->i_MaxAmmoCount; }, 60 * 20));
  EXPECT_FALSE(b->c_addAmomoBOT.IsRunning());
  EXPECT_EQ(defence->i_NowAmmo, 0);
  // Full, with the first tower at 0.96: nothing to feed (all above 0.9), it waits at the depot.
  run->StepSeconds(5);
  EXPECT_EQ(robot->AmmoCount(), robot->i_MaxAmmoCount);
  EXPECT_EQ(Tower(game::GradesType::TowerA)->AmmoCount(), 24);
}

}  // namespace
}  // namespace defence_test
