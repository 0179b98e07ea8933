// Support enemies: the support spawner's points, delay, level and cancellation, and the
// container's step that asks for them in a gate stage.
#include "game/enemies/IEnemySpawn.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/game/enemies/spawners/SpawnerRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyBase;
using spawner_test::kFramesPerSecond;
using spawner_test::SpawnerRig;

// The enemies registered after the first before ones, as new ones join at the end of the list. The
// clamp makes a list that has shrunk give an empty result rather than a start past its end.
std::vector<EnemyBase*> Arrivals(SpawnerRig& rig, size_t before) {
  auto all = rig.Enemies();
  return {all.begin() + static_cast<long>(std::min(before, all.size())), all.end()};
}

TEST(EnemySpawn, SupportEnemiesComeRoundRobinOneSecondAfterTheEffectAtLevelOne) {
  SpawnerRig rig;
  // Any level but 1 will do: it shows that a support enemy does not take its level from the stage.
  rig.stage.stageManager->stageLevel = 7;
  const std::vector<engine::Vec3> points{{0, 0, 10}, {10, 2, 10}, {20, 0, 10}};
  auto* spawn = rig.AddSupportSpawner(points);
  ASSERT_EQ(spawn->mEnemyBornParent, &rig.stage.container->transform());
  rig.Step();  // the points take their positions
  rig.stage.Activate();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const size_t before = rig.Enemies().size();
    spawn->SpawnSupportEnemy({spawner_test::kOne});
    // Nothing is registered during the wait, not even switched off; the enemy first appears in the
    // list on frame 64, already awake.
    rig.Step(kFramesPerSecond - 1);
    EXPECT_EQ(rig.Enemies().size(), before);
    rig.Step();
    const auto arrived = Arrivals(rig, before);
    ASSERT_EQ(arrived.size(), 1u);
    EnemyBase* e = arrived.front();
    // With a radius of 0 the position matches exactly, height included. The fourth request has i =
    // 3 and comes back to point 0.
    EXPECT_EQ(e->transform().position(), points[static_cast<size_t>(i % 3)]);
    EXPECT_EQ(e->CurrentLevel(), 1);
    EXPECT_TRUE(e->IsActive());
    EXPECT_FALSE(spawn->HasPendingSupport());
  }
}

TEST(EnemySpawn, ASupportEnemyStaysWithinItsPointsRadiusOnItsHeight) {
  SpawnerRig rig;
  auto* spawn = rig.AddSupportSpawner({{5, 1, 5}}, 3);
  rig.Step();
  // Each request gets its full second before the next, so twenty arrivals sample the circle one at
  // a time.
  for (int i = 0; i < 20; ++i) spawn->SpawnSupportEnemy({spawner_test::kOne}), rig.StepSeconds(1);
  const auto enemies = rig.Enemies();
  ASSERT_EQ(enemies.size(), 20u);
  for (EnemyBase* e : enemies) {
    const engine::Vec3 p = e->transform().position();
    EXPECT_EQ(p.y, 1);
    EXPECT_LE(glm::length(engine::Vec3(p.x - 5, 0, p.z - 5)), 3.0001f);
  }
}

TEST(EnemySpawn, AClearWithinTheSecondPreventsTheSupportEnemy) {
  SpawnerRig rig;
  auto* spawn = rig.AddSupportSpawner({{0, 0, 10}});
  ASSERT_EQ(rig.stage.container->_enemySpawn.Get(), nullptr);  // the part's spawner came later
  // Linked by hand, so that clearing the container also reaches the request this spawner still has
  // waiting.
  rig.stage.container->_enemySpawn = spawn;
  rig.Step();
  rig.stage.Activate();
  spawn->SpawnSupportEnemy({spawner_test::kOne});
  // Half of the 64 frames, so the clear falls between the effect and the arrival.
  rig.Step(kFramesPerSecond / 2);
  rig.stage.container->ClearAllEnemy();
  rig.StepSeconds(2);
  EXPECT_TRUE(rig.Enemies().empty());
  EXPECT_FALSE(spawn->HasPendingSupport());
}

TEST(EnemySpawn, WithoutPointsItReportsAndMakesNothing) {
  testing_support::LogCapture log;
  SpawnerRig rig;
  auto* spawn = rig.AddSupportSpawner({});
  spawn->SpawnSupportEnemy({spawner_test::kOne});
  // The capture opened before the rig was built, so this single error covers setup and request
  // together.
  EXPECT_EQ(log.Errors(), 1);
  rig.StepSeconds(2);
  EXPECT_TRUE(rig.Enemies().empty());
}

// Records what the container asks of its support spawner.
class RecordingSpawn : public engine::Component, public game::IEnemySpawn {
 public:
  std::vector<std::string> asked;
  int clears = 0;
  // Makes no enemy, so the part stays as it was and the container can go on asking.
  void SpawnSupportEnemy(const engine::PrefabRef& t) override { asked.push_back(t.path); }
  void ClearAllWaves() override { ++clears; }
};

// A stage set up so that the container may ask for support: gate scene, config present and one
// template. The spawn pointer refers into the rig's world and must not be used after it.
struct GateStage {
  explicit GateStage(testing_support::EnemyStage::Options o = {.scene = "GameSceneReal"}) : rig(o) {
    spawn = rig.stage.engineWorld().CreateObject("Support")->AddComponent<RecordingSpawn>();
    rig.stage.container->_enemySpawn = spawn;
    rig.stage.stageControl->hasConfig = true;
    rig.stage.stageControl->supportEnemys = {{"Support/A"}};
  }
  SpawnerRig rig;
  RecordingSpawn* spawn = nullptr;
};

TEST(EnemyContainerSupport, OnlyBossesOrStaticsLeftBringASupportEnemyEveryOneAndAHalfSeconds) {
  GateStage g;
  g.rig.stage.AddEnemy({.isBoss = true});
  g.rig.stage.AddEnemy<enemy_test::StaticEnemy>();
  EnemyBase* soldier = g.rig.stage.AddEnemy({.hp = 1});
  g.rig.stage.Activate();
  g.rig.StepSeconds(3);
  EXPECT_TRUE(g.spawn->asked.empty());  // a soldier the hero could take is left
  SpawnerRig::Kill(soldier);
  // The cool-down kept growing meanwhile: the first comes at once.
  g.rig.Step();
  EXPECT_EQ(g.spawn->asked, std::vector<std::string>{"Support/A"});
  // The interval is 1.5 seconds, or 96 frames: 95 bring nothing and the next one brings the second
  // request.
  g.rig.Step(96 - 1);
  EXPECT_EQ(g.spawn->asked.size(), 1u);
  g.rig.Step();
  EXPECT_EQ(g.spawn->asked.size(), 2u);
  // Scaled time: at half speed the next takes twice as long.
  g.rig.stage.engineWorld().time().SetTimeScale(0.5f);
  g.rig.Step(2 * 96 - 1);
  EXPECT_EQ(g.spawn->asked.size(), 2u);
  g.rig.Step();
  EXPECT_EQ(g.spawn->asked.size(), 3u);
}

TEST(EnemyContainerSupport, NothingOutsideAGateStageARestPartOrAnInactiveOrEmptyPart) {
  struct Case {
    const char* name;
    const char* scene;
    game::PartType part;
    bool activate;
    bool withBoss;
  };
  // Each row spoils one condition of a setup that would otherwise ask, so a request can be traced
  // to the check that let it through.
  for (const Case& c : {Case{"another scene", "MainStage", game::PartType::BattlePart, true, true},
                        Case{"rest part", "GameSceneReal", game::PartType::RestPart, true, true},
                        Case{"inactive", "GameSceneReal", game::PartType::BattlePart, false, true},
                        Case{"no enemy", "GameSceneReal", game::PartType::BattlePart, true, false}}) {
    SCOPED_TRACE(c.name);
    GateStage g({.scene = c.scene, .partType = c.part});
    if (c.withBoss) g.rig.stage.AddEnemy({.isBoss = true});
    if (c.activate) g.rig.stage.Activate();
    // Time for two requests, at 1.5 and 3 seconds.
    g.rig.StepSeconds(4);
    EXPECT_TRUE(g.spawn->asked.empty());
  }
}

TEST(EnemyContainerSupport, WithoutTemplatesTheLineIsStillLoggedAndTheCoolDownRestarts) {
  testing_support::LogCapture log;
  GateStage g;
  g.rig.stage.stageControl->supportEnemys.clear();
  g.rig.stage.AddEnemy({.isBoss = true});
  g.rig.stage.Activate();
  g.rig.StepSeconds(1.5);
  EXPECT_TRUE(log.Contains("SpawnSupportEnemy"));
  // The 96 frames end on the reset itself; a step later the cool-down would already be growing
  // again.
  EXPECT_EQ(g.rig.stage.container->tempCoolDown, 0);
  EXPECT_TRUE(g.spawn->asked.empty());
}

TEST(EnemyContainerSupport, NoSupportWhileTheHeroSteersABody) {
  testing_support::SwallowStage s({.scene = "GameSceneReal"});
  auto* spawn = s.engineWorld().CreateObject("Support")->AddComponent<RecordingSpawn>();
  s.container->_enemySpawn = spawn;
  s.stageControl->hasConfig = true;
  s.stageControl->supportEnemys = {{"Support/A"}};
  s.AddEnemy({.position = {0, 0, 30}, .isBoss = true});
  s.Activate();
  s.players->SlavePlayer = s.hero;  // as while a taken-over body is steered
  s.StepSeconds(3);
  EXPECT_TRUE(spawn->asked.empty());
  s.players->SlavePlayer = {};
  // The cool-down ran on while support was held back, so one step is enough, and the three seconds
  // bring one request, not two.
  s.Step();
  EXPECT_EQ(spawn->asked.size(), 1u);
}

}  // namespace
