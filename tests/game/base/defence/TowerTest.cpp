// The city towers: damage by level, models by level, lock and unlock, the stored stock, the
// turret's aim and the gun's rhythm, on the generated defence.
#include "tests/game/base/defence/TowerWorld.h"

#include "engine/anim/Animator.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/data/tables/MainEnemyUpgradeTemplate.h"

namespace defence_test {
namespace {

using game::GradesType;
using game::MainSceneTower;

// Expected values are whole numbers listed by level. They need not rise: TowerC gives 11 at level
// 1 and 10 at level 2. Bullet, which is no tower, gives 0 at each level checked.
TEST(TowerDamage, ByLevelIntegerProductsFirstThenTruncated) {
  struct Case {
    GradesType type;
    std::vector<int> levels1to6;
    int level12;
  };
  const Case cases[] = {{GradesType::TowerA, {1, 1, 3, 4, 7, 10}, 41},
                        {GradesType::TowerB, {1, 1, 2, 4, 5, 7}, 25},
                        {GradesType::TowerC, {11, 10, 13, 20, 31, 46}, 220},
                        {GradesType::TowerD, {1, 1, 1, 1, 1, 2}, 7},
                        {GradesType::Bullet, {0, 0, 0, 0, 0, 0}, 0}};
  for (const Case& c : cases) {
    for (int l = 1; l <= 6; ++l)
      EXPECT_EQ(game::MainSceneTowerContainer::Damage(c.type, l), c.levels1to6[l - 1]) << game::EnumName(c.type) << " level " << l;
    EXPECT_EQ(game::MainSceneTowerContainer::Damage(c.type, 12), c.level12) << game::EnumName(c.type);
  }
  // A damaged save's level gives a number, not an overflow.
  EXPECT_EQ(game::MainSceneTowerContainer::Damage(GradesType::TowerC, INT32_MAX), INT32_MAX);
}

TEST(TowerModel, ANewModelEveryElevenLevelsUpToStageEight) {
  // The pairs follow (level - 1) / (star + 1) in whole division, capped at 8: with star 10, level
  // 11 gives 10 / 11 = 0, level 12 gives 1, and level 500 would give 45 but is held at 8.
  const std::pair<int, int> cases[] = {{1, 0}, {11, 0}, {12, 1}, {22, 1}, {23, 2}, {88, 7}, {89, 8}, {99, 8}, {500, 8}};
  for (auto [level, stage] : cases) EXPECT_EQ(game::MainSceneTowerContainer::ModelStage(level, 10), stage) << level;
  EXPECT_EQ(game::MainSceneTowerContainer::ModelStage(3, 0), 2);  // star 0: every level
}

TEST(TowerAim, PitchWantedAboveAndBelowAndWrappedDifferences) {
  const engine::Vec3 aim(0, 2, 0);
  EXPECT_NEAR(MainSceneTower::WantedPitch(aim, {0, 12, 10}), -45, 1e-3);  // above: up is negative
  EXPECT_NEAR(MainSceneTower::WantedPitch(aim, {10, -8, 0}), 45, 1e-3);
  EXPECT_EQ(MainSceneTower::WantedPitch(aim, {0, 9, 0}), 0);  // straight above: no elevation to speak of
  // The first angle minus the second is brought into the range above -180 up to 180: 10 - 350 =
  // -340 becomes 20, the short way round, and an exact half turn reads +180.
  EXPECT_NEAR(MainSceneTower::WrapDegrees(-10, 350), 0, 1e-4);
  EXPECT_NEAR(MainSceneTower::WrapDegrees(10, 350), 20, 1e-4);
  EXPECT_NEAR(MainSceneTower::WrapDegrees(-180, 0), 180, 1e-4);
}

class TowerTest : public TowerWorldTest {
 protected:
  // A turret without a renderer gives black, so two such turrets would compare equal and fail the
  // colour checks.
  static engine::Color ColourOf(MainSceneTower* turret) {
    auto* r = turret->GetComponentInChildren<engine::MeshRenderer>(true);
    return r ? r->material.color : engine::Color::Black();
  }
  // Counts entries, not objects: an active turret shared by three stages adds 3. Empty entries add
  // 0.
  static int ActiveTurrets(Tower* t) {
    int n = 0;
    for (const auto& d : t->upgradeDatas) n += d.mainSceneTower && d.mainSceneTower->object().activeSelf();
    return n;
  }
};

TEST_F(TowerTest, LevelsChooseTheModelAndSharedTurretsTakeTheirStageMaterial) {
  std::map<int, engine::Color> turret0;
  // These levels fall in stages 0, 1, 2 and 8. The hub is opened anew for each, so the tower must
  // be looked up again every time.
  for (int level : {1, 12, 23, 89}) {
    ASSERT_NE(OpenTowers(25, {{"TowerA", level}}), nullptr);
    Tower* t = TowerOf(GradesType::TowerA);
    ASSERT_NE(t, nullptr);
    const int stage = Tower::ModelStage(level, 10);
    EXPECT_EQ(t->i_TowerLevel, level);
    EXPECT_EQ(t->mainSceneTower.Get(), t->upgradeDatas[static_cast<size_t>(stage)].mainSceneTower.Get()) << level;
    EXPECT_EQ(ActiveTurrets(t), 3) << "three stages share the one turret shown";  // entries, not objects
    int shown = 0;
    for (const auto& d : t->upgradeDatas) shown += d.mainSceneTower.Get() == t->mainSceneTower.Get();
    EXPECT_EQ(shown, 3);
    // Kept for stages 0 to 2, which share one turret: there a difference in colour comes from the
    // material, not from another model.
    if (stage < 3) turret0[level] = ColourOf(t->mainSceneTower.Get());
  }
  // Stages 0, 1 and 2 share the first turret and differ by material.
  EXPECT_NE(turret0[1], turret0[12]);
  EXPECT_NE(turret0[12], turret0[23]);
}

TEST_F(TowerTest, BelowItsCampaignLevelATowerShowsItsLockAndTheLevelThatOpensIt) {
  ASSERT_NE(OpenTowers(9, {}, {{"TowerA", 30}}), nullptr);
  run->Step();
  Tower* t = TowerOf(GradesType::TowerA);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->Unlocked());
  EXPECT_TRUE(t->go_lock->activeSelf());
  EXPECT_FALSE(t->go_unlock->activeSelf());
  EXPECT_EQ(t->tx_unlockTips->text, "Unlocks at stage 10");
  EXPECT_EQ(t->AmmoCount(), 0) << "a locked tower takes no stock";
  // The stored 30 must survive the lock, because the next opening reads it back.
  EXPECT_EQ(Stored("TowerAmmoTowerA"), 30);

  // No stock is passed this time: the 30 comes from the store as the first opening left it. It is
  // above the level's capacity of 25 and is taken as it is, not cut down.
  ASSERT_NE(OpenTowers(10, {}, {}), nullptr);
  t = TowerOf(GradesType::TowerA);
  EXPECT_TRUE(t->Unlocked());
  EXPECT_FALSE(t->go_lock->activeSelf());
  EXPECT_EQ(t->AmmoCount(), 30);
  EXPECT_EQ(t->MaxAmmoCount(), 25);
}

TEST_F(TowerTest, TheStockIsWrittenOnlyWhenItChangesAndAnEmptyTowerStops) {
  ASSERT_NE(OpenTowers(25, {{"TowerB", 3}}, {{"TowerB", 5}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerB);
  ASSERT_NE(t, nullptr);
  run->Step();
  EXPECT_EQ(t->tx_count->text, "5/35");
  EXPECT_NEAR(t->AmmoSurplus(), 5.f / 35.f, 1e-6);
  EXPECT_EQ(t->FeedPoint(), &t->go_unlock->transform().Find("AddAmmoTrigger")->object().transform());
  // Someone else wrote the key: setting the same count again writes nothing over it.
  game.store().SetInt("TowerAmmoTowerB", 99);
  t->SetAmmoCount(5);
  EXPECT_EQ(Stored("TowerAmmoTowerB"), 99);
  t->SetAmmoCount(4);
  EXPECT_EQ(Stored("TowerAmmoTowerB"), 4);
  EXPECT_TRUE(t->mainSceneTower->b_Active);
  EXPECT_FALSE(t->go_Tips->activeSelf());

  // Reaching 0 stops the turret, shows the sign and sets the animator's flag within the call
  // itself; no frame is stepped before the checks.
  t->SetAmmoCount(0);
  MainSceneTower* turret = t->mainSceneTower.Get();
  EXPECT_FALSE(turret->b_Active);
  EXPECT_TRUE(t->go_Tips->activeSelf());
  EXPECT_TRUE(turret->an_self->GetBool("b_noammo"));
  EXPECT_EQ(t->tx_count->text, "0/35");
}

TEST_F(TowerTest, TheTurretTurnsByItsSpeedMeasuresItsFlagsBeforeTheTurnAndRestsWithoutATarget) {
  // Opened with no rounds, so that the turret stays at rest until the attacker is in place.
  ASSERT_NE(OpenTowers(25, {}, {{"TowerC", 0}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerC);
  MainSceneTower* turret = t->mainSceneTower.Get();
  ASSERT_NE(turret, nullptr);
  const engine::Vec3 aim = turret->AimPoint();
  // Far to the side and below the aim point.
  game::MainSceneEnemy* e = Attacker(aim + engine::Vec3(0, -aim.y, -20));
  ASSERT_NE(e, nullptr);
  t->SetAmmoCount(5);
  run->Step();
  ASSERT_EQ(turret->tran_Target.Get(), e);
  EXPECT_TRUE(e->b_Aim);
  // Yaw: 180 degrees to turn at 90 a second; it never gets there in one frame.
  const float dt = (*run)->time().deltaTime();
  float before = engine::math::Angle(turret->tran_Y->forward(), engine::Vec3(0, 0, -1));
  // Thirty frames are half a second, some 45 of the 180 degrees, so the yaw flag is still false
  // after the loop. The remaining 135 take 1.5 s, within the 2.5 s stepped next.
  for (int i = 0; i < 30; ++i) {
    run->Step();
    const float now = engine::math::Angle(turret->tran_Y->forward(), engine::Vec3(0, 0, -1));
    EXPECT_LE(before - now, turret->f_aimYSpeed * dt + 0.05f);
    before = now;
  }
  EXPECT_FALSE(turret->b_Y_OK);
  run->StepSeconds(2.5);
  EXPECT_TRUE(turret->b_Y_OK);
  EXPECT_TRUE(turret->b_X_OK);
  // The angle is read in [0, 360), so a barrel tilted up a little would read about 359 and pass
  // too. The negative y of the forward vector settles the direction.
  EXPECT_GT(turret->tran_X->localEulerAngles().x, 1) << "a target below tilts the barrel down";
  EXPECT_LT(turret->tran_X->forward().y, 0);

  // Out of range: released for the others, and the turret goes back to rest.
  e->transform().SetPosition(aim + engine::Vec3(30, -aim.y, -30));
  // One frame is enough to drop the target and clear its b_Aim mark and the pitch flag. The way
  // back to rest takes longer, about 2 s for 180 degrees of yaw.
  run->Step();
  EXPECT_EQ(turret->tran_Target.Get(), nullptr);
  EXPECT_FALSE(e->b_Aim);
  EXPECT_FALSE(turret->b_X_OK);
  run->StepSeconds(3);
  EXPECT_LT(engine::math::Angle(turret->tran_Y->localRotation(), engine::math::Identity()), 0.01f);
  EXPECT_LT(engine::math::Angle(turret->tran_X->localRotation(), engine::math::Identity()), 0.01f);
}

TEST_F(TowerTest, ATargetAboveLiftsTheBarrelAndAnEmptyTurretFreezesWithItsTarget) {
  ASSERT_NE(OpenTowers(25, {}, {{"TowerA", 50}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerA);
  MainSceneTower* turret = t->mainSceneTower.Get();
  const engine::Vec3 aim = turret->AimPoint();
  game::MainSceneEnemy* e = Attacker(aim + engine::Vec3(8, 3, 0));
  ASSERT_NE(e, nullptr);
  run->StepSeconds(2);
  ASSERT_EQ(turret->tran_Target.Get(), e);
  EXPECT_TRUE(turret->b_X_OK) << "just above: the pitch read in [0, 360) still comes within tolerance";
  // Three up over eight along is a sine of about 0.35, so 0.2 leaves room for the tolerance in
  // pitch.
  EXPECT_GT(turret->tran_X->forward().y, 0.2f);

  // Without rounds the turret keeps its target, but the attacker's move to the other side must not
  // turn it. The yaw is read after the stock is emptied and before the move.
  t->SetAmmoCount(0);
  const engine::Quat yaw = turret->tran_Y->rotation();
  e->transform().SetPosition(aim + engine::Vec3(-8, -aim.y, 8));
  run->StepSeconds(1);
  EXPECT_EQ(turret->tran_Target.Get(), e);
  EXPECT_LT(engine::math::Angle(turret->tran_Y->rotation(), yaw), 1e-3f);
}

TEST_F(TowerTest, TheGunFiresBurstsAtItsRhythmAndSpendsOneRoundAVolleyWhateverItsMuzzles) {
  ASSERT_NE(OpenTowers(25, {}, {{"TowerB", 10}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerB);
  game::MainSceneTowerFire* gun = Gun(t);
  ASSERT_NE(gun, nullptr);
  ASSERT_EQ(gun->muzzleDatas.size(), 2u);
  // Set before the attacker appears, so that the first burst already runs at this rhythm: volleys
  // at about 0, 0.5, 2.5 and 3 s from the first, which fit into the 5 s stepped.
  gun->i_OnceCount = 2;
  gun->f_Interval = 0.5f;
  gun->f_Cooling = 2;
  const engine::Vec3 aim = t->mainSceneTower->AimPoint();
  ASSERT_NE(Attacker(aim + engine::Vec3(15, -aim.y, 0)), nullptr);
  // Frame by frame: when the stock drops, and how many bullets each volley made.
  std::vector<double> volleys;
  int pooled = 0;
  const double start = (*run)->time().time();
  for (int f = 0; f < 60 * 5; ++f) {
    const int before = t->AmmoCount();
    run->Step();
    if (t->AmmoCount() < before) {
      EXPECT_EQ(before - t->AmmoCount(), 1);
      volleys.push_back((*run)->time().time() - start);
    }
  }
  for (auto& [name, list] : (*run)->FindObjectOfType<game::MainEnemyPool>()->dic_Pool) pooled += static_cast<int>(list.size());
  ASSERT_GE(volleys.size(), 4u);
  EXPECT_NEAR(volleys[1] - volleys[0], 0.5, 0.05);  // within a burst
  EXPECT_NEAR(volleys[2] - volleys[1], 2.0, 0.1);   // cool-down, then re-arming
  EXPECT_NEAR(volleys[3] - volleys[2], 0.5, 0.05);
  // Two bullets a volley came from the pool and went back to it.
  const int made = static_cast<int>((*run)->FindObjectsOfType<game::BulletTower>(true).size());
  EXPECT_EQ(made % 2, 0);
  EXPECT_LE(made, 2 * static_cast<int>(volleys.size()));
  EXPECT_GT(pooled, 0);
}

TEST_F(TowerTest, OneRoundForThreeMuzzlesThenIdleWithItsSign) {
  ASSERT_NE(OpenTowers(25, {}, {{"TowerD", 1}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerD);
  game::MainSceneTowerFire* gun = Gun(t);
  ASSERT_EQ(gun->muzzleDatas.size(), 3u);
  const engine::Vec3 aim = t->mainSceneTower->AimPoint();
  ASSERT_NE(Attacker(aim + engine::Vec3(12, -aim.y, 0)), nullptr);
  ASSERT_TRUE(run->StepUntil([&] { return t->AmmoCount() == 0; }, 600));
  EXPECT_EQ(Flying(), 3);
  EXPECT_TRUE(t->go_Tips->activeSelf());
  EXPECT_FALSE(t->mainSceneTower->b_Active);
  run->StepSeconds(5);
  // Bullets back in the pool are counted as well, so 3 in all means that none was made after the
  // first volley.
  EXPECT_EQ((*run)->FindObjectsOfType<game::BulletTower>(true).size(), 3u) << "no more volleys without rounds";
}

TEST_F(TowerTest, AGunArmsByItsRayWhenTheTurretCannotTurnWithinTolerance) {
  ASSERT_NE(OpenTowers(25, {}, {{"TowerA", 5}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerA);
  MainSceneTower* turret = t->mainSceneTower.Get();
  // No tolerance at all: the flags never come true, only the barrel's ray can arm the gun.
  turret->max_ShotAngel_X = 0;
  turret->max_ShotAngel_Y = 0;
  game::MainSceneTowerFire* gun = Gun(t);
  const engine::Vec3 muzzle = gun->transform().position();
  // Straight ahead of the barrel at rest, its aim point at the barrel's height.
  game::MainSceneEnemy* e = Attacker(engine::Vec3(muzzle.x, 0, muzzle.z + 15));
  ASSERT_NE(e, nullptr);
  // Shifts the attacker so that its hit point lies at the muzzle's height; the barrel rests level,
  // and its ray could otherwise pass above or below the target.
  e->transform().SetPosition(e->transform().position() + engine::Vec3(0, muzzle.y - e->HitPoint().y, 0));
  ASSERT_TRUE(run->StepUntil([&] { return t->AmmoCount() < 5; }, 120));
  EXPECT_FALSE(turret->b_X_OK && turret->b_Y_OK);
}

TEST_F(TowerTest, ATowerStandingTurnedInItsSceneStillAimsAtItsTarget) {
  ASSERT_NE(OpenTowers(25, {}, {{"TowerB", 0}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerB);
  // Turned while the stock is empty, so no aiming has happened yet. The turret sits under the
  // tower and turns with it: a yaw worked out without these 90 degrees would point wide of the
  // target.
  t->transform().SetRotation(engine::math::Euler(0, 90, 0));
  MainSceneTower* turret = t->mainSceneTower.Get();
  const engine::Vec3 aim = turret->AimPoint();
  game::MainSceneEnemy* e = Attacker(aim + engine::Vec3(10, -aim.y, 6));
  ASSERT_NE(e, nullptr);
  t->SetAmmoCount(5);
  run->StepSeconds(3);
  ASSERT_EQ(turret->tran_Target.Get(), e);
  engine::Vec3 to = e->HitPoint() - aim;
  to.y = 0;
  EXPECT_LT(engine::math::Angle(turret->tran_Y->forward(), to), turret->max_ShotAngel_Y);
  EXPECT_TRUE(turret->b_Y_OK);
}

TEST_F(TowerTest, ADeadTargetIsDroppedAtOnceForTheNextOne) {
  ASSERT_NE(OpenTowers(25, {}, {{"TowerC", 0}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerC);
  MainSceneTower* turret = t->mainSceneTower.Get();
  const engine::Vec3 aim = turret->AimPoint();
  game::MainSceneEnemy* near = Attacker(aim + engine::Vec3(8, -aim.y, 0));
  game::MainSceneEnemy* far = Attacker(aim + engine::Vec3(-2, -aim.y, 14));  // clear of the corpse
  t->SetAmmoCount(5);
  run->Step(2);
  ASSERT_EQ(turret->tran_Target.Get(), near);
  Kill(near);  // its corpse-to-be lingers to the frame's end
  // One frame after the kill the dead attacker must be gone as target. The frame in which the
  // other is picked is left open, up to 0.2 s later.
  run->Step();
  EXPECT_NE(turret->tran_Target.Get(), near);
  run->StepSeconds(0.2);
  EXPECT_EQ(turret->tran_Target.Get(), far);
}

TEST_F(TowerTest, ALevelPastTheTableKeepsTheLastCapacityAndATowerThatTakesNothingReadsFull) {
  ASSERT_NE(OpenTowers(25, {{"TowerD", 150}}), nullptr);
  Tower* t = TowerOf(GradesType::TowerD);
  const auto& rows = game::MainEnemyUpgradeTemplate::Dic();
  EXPECT_EQ(t->MaxAmmoCount(), rows[rows.size() - 1].TowerDMax);
  // (150 - 1) / 11 is 13, held at the last stage, 8.
  EXPECT_EQ(t->mainSceneTower.Get(), t->upgradeDatas[8].mainSceneTower.Get());
  // With a capacity of 0 the share is not 3 / 0 but 1, so the robot, which feeds towers at 0.9 or
  // less, passes it over.
  t->i_MaxAmmoCount = 0;
  t->SetAmmoCount(3);
  EXPECT_EQ(t->AmmoSurplus(), 1.f);
}

}  // namespace
}  // namespace defence_test
