// The reload robot in the generated defence: it rests on a new game, works a full period
// after a restart (ticking its used seconds into the store), picks the emptiest tower once it
// carries enough, fills up at the depot otherwise, and parks when its period is used up.
#include "engine/core/Math.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Text.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/game/base/defence/AmmoWorld.h"

#include <gtest/gtest.h>

namespace defence_test {
namespace {

class ReloadRobot : public AmmoTest {
 protected:
  // Index i is the tower built from held[i]. The scene owns the towers, so these pointers are good
  // only until the hub is opened again.
  std::vector<ShareTower*> shares;

  // The hub with one stand-in tower per share (of a capacity of 100), each with a feeding
  // point by the city wall; a negative share is a locked tower.
  game::MainEnemyContainer* OpenWithTowers(const std::vector<int>& held) {
    shares.clear();
    return OpenAmmo(1, {24, 0, -8}, [&](engine::SceneObject& root) {
      for (size_t i = 0; i < held.size(); ++i) {
        engine::SceneObject* go = root.world().CreateObject("ShareTower" + std::to_string(i), &root.transform());
        engine::SceneObject* feed = root.world().CreateObject("Feed", &go->transform());
        // Feeding points stand 6 apart along z (-4, 2 and 8 for three towers), so the robot cannot
        // be within Drain's 1.2 of two at once.
        feed->transform().SetPosition({20, 0, -4 + 6.0f * static_cast<float>(i)});
        auto* t = go->AddComponent<ShareTower>();
        t->type = static_cast<game::GradesType>(i + 1);
        t->unlocked = held[i] >= 0;
        // The opening sets each tower's live count from its stored one.
        game.store().SetInt(TowerKey(static_cast<int>(i)), std::max(held[i], 0));
        t->feed = &feed->transform();
        shares.push_back(t);
      }
    });
  }
  float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }
  float FromPark() { return glm::length(robot->transform().position() - robot->tran_StartPoint->position()); }
  // The hero steps into the robot's restart spheres.
  void Restart() {
    Place(robot->transform().position() + engine::Vec3(0, 0, -1.4f));
    run->Step(3);
    Place({24, 0, -8});
    run->Step();
  }
};

TEST_F(ReloadRobot, ANewGameRestsUntilTheHeroRestartsIt) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  ASSERT_NE(robot, nullptr);
  EXPECT_FALSE(robot->IsActive);
  EXPECT_FALSE(robot->Ticking());
  // A resting robot on a new game writes no used seconds: the key must be missing, not hold 0.
  EXPECT_FALSE(game.store().HasKey("MainSceneReloadTime"));
  EXPECT_EQ(robot->KeepTime(), 1200);
  EXPECT_TRUE(robot->go_ads->activeSelf());
  EXPECT_FALSE(robot->go_time->activeSelf());
  EXPECT_EQ(robot->sCollider->center().y, 0);
  run->StepSeconds(3);
  EXPECT_LT(FromPark(), 0.01f);

  Restart();
  EXPECT_TRUE(robot->IsActive);
  // The first second is counted as the work starts: 1200 - 1 = 1199 s, which reads 19:59, and the
  // store holds 1.
  EXPECT_EQ(robot->tx_time->text, "19:59");
  EXPECT_EQ(Stored("MainSceneReloadTime"), 1);
  EXPECT_FALSE(robot->go_ads->activeSelf());
  EXPECT_FALSE(robot->go_wait->activeSelf());
  EXPECT_TRUE(robot->go_time->activeSelf());
  EXPECT_EQ(robot->sCollider->center().y, game::MainSceneReload::kSphereLift);
  EXPECT_EQ(robot->sCollider2->center().y, game::MainSceneReload::kSphereLift);
  run->StepSeconds(2.5);
  EXPECT_EQ(Stored("MainSceneReloadTime"), 3);
  EXPECT_EQ(robot->tx_time->text, "19:57");
}

TEST_F(ReloadRobot, AUsedUpPeriodSendsItBackToParkTurnedWithItsMarksShown) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  // 1190 of 1200 used leaves about ten seconds: 4 s later it is still out, 24 s later it must be
  // parked. The write comes first because InitTime takes the used seconds from the store.
  game.store().SetInt("MainSceneReloadTime", 1190);
  robot->InitTime();
  EXPECT_TRUE(robot->IsActive);
  run->StepSeconds(4);
  EXPECT_GT(FromPark(), 1.0f);  // on its way to the depot
  run->StepSeconds(20);
  EXPECT_FALSE(robot->IsActive);
  EXPECT_FALSE(robot->Ticking());
  EXPECT_EQ(Stored("MainSceneReloadTime"), 1200);
  EXPECT_LE(FromPark(), game::MainSceneReload::kParkedWithin);
  EXPECT_FALSE(robot->Parking());
  const engine::Vec3 facing = robot->transform().localRotation() * engine::Vec3(0, 0, 1);
  EXPECT_NEAR(facing.z, -1, 1e-4);
  EXPECT_TRUE(robot->go_ads->activeSelf());
  EXPECT_TRUE(robot->go_wait->activeSelf());
  EXPECT_FALSE(robot->go_time->activeSelf());
  EXPECT_EQ(robot->sCollider->center().y, 0);
  run->StepSeconds(5);
  EXPECT_EQ(Stored("MainSceneReloadTime"), 1200);
}

TEST_F(ReloadRobot, AFullPeriodIsTwelveHundredTicks) {
  ASSERT_TRUE(OpenAmmo());
  Ready();
  run->SetFrameSeconds(1.0 / 30);
  Restart();
  run->StepSeconds(1190);
  EXPECT_TRUE(robot->IsActive);
  // One tick at the restart and 1190 after it make 1191 used, 9 left. The 40 s that follow cover
  // those 9 and the walk back.
  EXPECT_EQ(robot->tx_time->text, "00:09");
  run->StepSeconds(40);
  EXPECT_FALSE(robot->IsActive);
  EXPECT_EQ(Stored("MainSceneReloadTime"), 1200);
  EXPECT_LE(FromPark(), game::MainSceneReload::kParkedWithin);
  EXPECT_EQ(robot->AmmoCount(), robot->i_MaxAmmoCount);  // its rounds stay on board
}

TEST_F(ReloadRobot, AReopenedHubWorksOnWithTheTimeLeftAndNothingCarried) {
  game.store().SetInt("MainSceneReloadTime", 300);
  ASSERT_TRUE(OpenAmmo());
  Ready();
  EXPECT_TRUE(robot->IsActive);
  EXPECT_EQ(robot->AmmoCount(), 0);
  // Opening with 300 used goes straight to work and counts a tick at once: 301 used, 899 s left,
  // 14:59.
  EXPECT_EQ(Stored("MainSceneReloadTime"), 301);
  EXPECT_EQ(robot->tx_time->text, "14:59");

  // Ticks run on scaled time, so frames at scale 0 add none. The scale must be reset before the
  // last check, which steps 1.05 s rather than 1 to be clear of frame rounding.
  game::QuindleUtils::TimeScale(0);
  run->StepSeconds(5);
  EXPECT_EQ(Stored("MainSceneReloadTime"), 301);
  game::QuindleUtils::ResetTimeScale();
  run->StepSeconds(1.05);
  EXPECT_EQ(Stored("MainSceneReloadTime"), 302);
}

TEST_F(ReloadRobot, TheOfflineChargeReadsTheKeepTimeBeforeTheRobotSetsItsPeriod) {
  StampSecondsAgo(3600);
  ASSERT_TRUE(OpenAmmo(25, {24, 0, -8}, [&](engine::SceneObject&) { game.store().SetInt(TowerKey(0), 500); }));
  Ready();
  // The charge adds a keep time of 600 s: 4200 / 30 = 140 rounds, leaving 360. Had the robot set
  // its 1200 s first, it would be 4800 / 30 = 160.
  EXPECT_EQ(Stored(TowerKey(0)), 500 - (3600 + 600) / 30);
  EXPECT_EQ(robot->KeepTime(), 1200);
}

struct Choice {
  const char* name;
  int carried;              // of 10
  std::vector<int> held;    // of 100 each; negative: locked
  int tower;                // the one chosen, -1: the depot
};

TEST_F(ReloadRobot, ItFeedsTheEmptiestTowerOnceItCarriesMoreThanSixTenths) {
  // Two limits decide: the load must be strictly above 0.6, the tower's share at most 0.9. Seven
  // of ten with shares 0.95, 0.5 and 0.92 picks index 1; six of ten goes to the depot although a
  // tower stands at half.
  const Choice cases[] = {
      {"seven against 0.95, 0.5, 0.92", 7, {95, 50, 92}, 1},
      {"exactly six tenths", 6, {95, 50, 92}, -1},
      {"every tower above 0.9", 7, {95, 91, 93}, -1},
      {"at most 0.9 counts", 7, {95, 90, 93}, 1},
      {"a tie goes to the first", 10, {40, 40}, 0},
      {"a locked tower is passed over", 8, {-1, 60}, 1},
      {"no unlocked tower", 10, {-1}, -1},
  };
  for (const Choice& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(OpenWithTowers(c.held));
    Ready();
    robot->SetAmmoCount(c.carried);
    game::IDefenceTower* want = c.tower < 0 ? nullptr : shares[static_cast<size_t>(c.tower)];
    EXPECT_EQ(robot->NextTower(), want);
  }
}

// A stand-in for the tower's robot chain: while the robot stands in the feeding zone, a round
// every 0.2 s, ten to the tower.
void Drain(game::MainSceneReload& robot, ShareTower& tower, double& wait, double dt) {
  // The caller keeps wait between frames. Once it runs out it is set anew, even when no round
  // passes below.
  if ((wait -= dt) > 0) return;
  wait = 0.2;
  const engine::Vec3 d = robot.transform().position() - tower.feed->position();
  // The slack of 5 lets a tower take a box that overshoots a little: at 95, 105 is allowed and cut
  // to 100 below; at 100, 110 is refused.
  if (glm::length(glm::vec2(d.x, d.z)) > 1.2f || robot.AmmoCount() < 1 || tower.held + 10 > tower.capacity + 5) return;
  robot.ExpendAmmoCount();
  tower.held = std::min(tower.capacity, tower.held + 10);
}

TEST_F(ReloadRobot, ItWalksToTheTowerAtHalfAndFeedsItToNineteenTwentiethsThenRefills) {
  ASSERT_TRUE(OpenWithTowers({95, 50, 92}));
  Ready();
  robot->SetAmmoCount(7);
  robot->AdsTime();
  double wait = 0;
  // Five boxes take the tower from 50 through 90 to 100, the first value at or above 0.95, so 7 -
  // 5 = 2 rounds remain.
  ASSERT_TRUE(run->StepUntil([&] {
    Drain(*robot, *shares[1], wait, run->frameSeconds());
    return shares[1]->AmmoSurplus() >= 0.95f;
  }, 60 * 30));
  EXPECT_EQ(shares[0]->held, 95);
  EXPECT_EQ(shares[2]->held, 92);
  EXPECT_EQ(robot->AmmoCount(), 2);
  // Two left (0.2): back to the depot, whose chain fills it.
  ASSERT_TRUE(run->StepUntil([&] { return robot->AmmoCount() == robot->i_MaxAmmoCount; }, 60 * 30));
  EXPECT_LT(Flat(robot->transform().position(), robot->tran_AmmoDepot->position()), 1.2f);
}

TEST_F(ReloadRobot, WithEveryTowerAboveNineTenthsAFullRobotWaitsAtTheDepot) {
  ASSERT_TRUE(OpenWithTowers({95, 92}));
  Ready();
  robot->SetAmmoCount(10);
  robot->AdsTime();
  run->StepSeconds(12);
  EXPECT_LT(Flat(robot->transform().position(), robot->tran_AmmoDepot->position()), 1.0f);
  run->StepSeconds(5);
  EXPECT_LT(Flat(robot->transform().position(), robot->tran_AmmoDepot->position()), 1.0f);
  EXPECT_TRUE(robot->IsActive);
  EXPECT_EQ(robot->AmmoCount(), 10);
  EXPECT_EQ(defence->i_flyCountBOT, 0);
}

TEST(ReloadRobotText, RemainingTimeReadsAsDaysHoursOrMinutesAndSeconds) {
  // From a day up, days and hours are shown unpadded: 90000 = 86400 + 3600 reads 1:1, and 363600
  // is 4 days and 5 hours. Below a day, hours appear once there is at least one. Fractions are
  // cut, so 59.9 reads 00:59.
  const std::pair<double, const char*> cases[] = {{3725, "01:02:05"}, {90000, "1:1"},   {59, "00:59"},
                                                  {1199, "19:59"},    {3600, "01:00:00"}, {86400, "1:0"},
                                                  {0, "00:00"},       {59.9, "00:59"},    {363600, "4:5"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(game::MainSceneReload::GetTimeText(seconds), text) << seconds;
}

}  // namespace
}  // namespace defence_test
