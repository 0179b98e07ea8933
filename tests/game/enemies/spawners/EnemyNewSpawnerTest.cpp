// The stage spawner: its timeline with the defaults, the cap, the two ways to finish, the
// enemies beyond its count, the point orders, the trigger, boss spawners, a part clear and
// a spawner without points.
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/spawners/EnemyNewSpawnerTrigger.h"
#include "tests/game/enemies/spawners/SpawnerRig.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyBase;
using game::EnemyNewSpawner;
using spawner_test::kFramesPerSecond;
using spawner_test::SpawnerRig;
using Finish = EnemyNewSpawner::SpawnerFinishType;
using Loop = EnemyNewSpawner::SpawnPointLoopType;

// Counts frames of 1/64 second over four seconds and notes the frame of every spawn and every
// wake-up. The enemy entry is the rig's own: one enemy per template, at level 2.
TEST(EnemyNewSpawner, DefaultTimelineEffectsEveryHalfSecondEachEnemyWokenOneSecondLater) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}});
  rig.stage.Activate();
  s->Active();
  std::vector<int> spawnedAt, wokenAt;
  for (int frame = 1; frame <= 4 * kFramesPerSecond; ++frame) {
    rig.Step();
    while (static_cast<int>(spawnedAt.size()) < s->_totalSpawnCount) spawnedAt.push_back(frame);
    const auto enemies = rig.Enemies();
    // The list keeps registration order and enemies wake in that order, so index i in wokenAt
    // belongs to index i in spawnedAt. The scan stops at the first enemy still asleep and takes up
    // there again in the next frame.
    for (size_t i = wokenAt.size(); i < enemies.size() && enemies[i]->IsActive(); ++i) wokenAt.push_back(frame);
  }
  ASSERT_GE(spawnedAt.size(), 6u);
  // The first effect comes after one second and the others 32 frames apart: 64, 96, 128 and so on
  // to 256, seven in all. Two enemies in one batch would repeat a frame number and fail here.
  for (size_t k = 0; k < spawnedAt.size(); ++k) EXPECT_EQ(spawnedAt[k], 64 + 32 * static_cast<int>(k)) << k;
  ASSERT_GE(wokenAt.size(), 4u);
  for (size_t k = 0; k < wokenAt.size(); ++k) EXPECT_EQ(wokenAt[k], spawnedAt[k] + 64) << k;
  // Between effect and wake-up the enemy is switched off, prepared at the entry's level.
  const EnemyBase* last = rig.Enemies().back();
  // The last enemy came at frame 256 and is not due until 320, so the loop has ended in the middle
  // of its wait.
  EXPECT_FALSE(last->object().activeSelf());
  EXPECT_EQ(last->CurrentLevel(), 2);
  EXPECT_LE(glm::length(last->transform().position() - engine::Vec3(0, 0, 10)), 3.0001f);
  EXPECT_EQ(last->transform().position().y, 0);
}

TEST(EnemyNewSpawner, TheCapPausesSpawningUntilOneIntervalAfterTheCountDrops) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}});
  s->Active();
  // At one enemy every half second the thirtieth comes at frame 64 + 29 * 32 = 992, or 15.5
  // seconds, so the cap has held for over four seconds by now.
  rig.StepSeconds(20);
  EXPECT_EQ(s->_totalSpawnCount, 30);
  EXPECT_EQ(s->AliveCount(), 30);
  SpawnerRig::Kill(rig.Enemies().front());
  // The pause is not made up for: after the kill a whole interval of 32 frames has to pass, so 31
  // bring nothing and the next one brings the replacement.
  rig.Step(31);
  EXPECT_EQ(s->_totalSpawnCount, 30);
  rig.Step();
  EXPECT_EQ(s->_totalSpawnCount, 31);
  EXPECT_EQ(s->AliveCount(), 30);
}

TEST(EnemyNewSpawner, ByTimeEndsAfterThirtyOneSecondsWithEnemiesAliveAndStartsItsChildren) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}}, {}, nullptr, true, false);
  auto* first = rig.AddChild(*s, {{5, 0, 10}});
  auto* second = rig.AddChild(*s, {{-5, 0, 10}});
  auto* grandchild = rig.AddChild(*first, {{9, 0, 10}});
  SpawnerRig::Wake(*s);
  ASSERT_EQ(s->_childSpawners.size(), 2u);
  EXPECT_EQ(s->_childSpawners[0].Get(), first);  // child order
  EXPECT_EQ(s->_childSpawners[1].Get(), second);
  s->Active();
  rig.Step(31 * kFramesPerSecond - 1);
  EXPECT_TRUE(s->IsActive);
  EXPECT_FALSE(first->IsActive);
  rig.Step();
  EXPECT_FALSE(s->IsActive);
  EXPECT_EQ(s->AliveCount(), 30);
  EXPECT_TRUE(first->IsActive);
  EXPECT_TRUE(second->IsActive);
  EXPECT_FALSE(grandchild->IsActive);
  // A finished spawner started again keeps its counters, so a ByTime one ends at once.
  s->Active();
  rig.Step();
  EXPECT_FALSE(s->IsActive);
  EXPECT_EQ(s->_totalSpawnCount, 30);
}

TEST(EnemyNewSpawner, ByCountStopsAtItsCountAndEndsWhenAllAreDeadOrTakenOver) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}}, [](EnemyNewSpawner& sp) {
    sp.finishType = Finish::ByCount;
    // Above the count of 50, so the cap of 30 living enemies cannot hold spawning back before the
    // count is reached.
    sp.limitEnemyNumbers = 100;
  }, nullptr, true, false);
  auto* child = rig.AddChild(*s, {{5, 0, 10}});
  SpawnerRig::Wake(*s);
  // Far more than the 49 kills below, so that the part is not cleared by them, which would stop
  // the spawner for another reason.
  rig.stage.container->needKillEnemyCount = 1000;
  rig.stage.Activate();
  s->Active();
  // The fiftieth enemy comes at frame 64 + 49 * 32 = 1632, or 25.5 seconds; the rest of the time
  // shows that no more follow.
  rig.StepSeconds(40);
  EXPECT_EQ(s->_totalSpawnCount, 50);
  EXPECT_TRUE(s->IsActive);
  auto enemies = rig.Enemies();
  ASSERT_EQ(enemies.size(), 50u);
  for (size_t i = 0; i + 1 < enemies.size(); ++i) SpawnerRig::Kill(enemies[i]);
  rig.Step(10);
  EXPECT_TRUE(s->IsActive);
  EXPECT_FALSE(child->IsActive);
  // Taking the last one over counts as it leaving.
  enemies.back()->SetIsControlled(true);
  rig.stage.container->RemoveEnemy(static_cast<game::IEnemy*>(enemies.back()));
  rig.Step();
  EXPECT_FALSE(s->IsActive);
  EXPECT_TRUE(child->IsActive);
  EXPECT_EQ(s->_totalSpawnCount, 50);
  // Started again it makes no more.
  child->InActive();
  s->Active();
  rig.StepSeconds(3);
  EXPECT_EQ(s->_totalSpawnCount, 50);
}

// The template holds three enemies and the count is 4, so the first batch fits whole and the
// second has room for one.
TEST(EnemyNewSpawner, ATemplateBeyondTheCountWakesOnlyWhatFitsAndTheRestLeaveTheLists) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}}, [](EnemyNewSpawner& sp) {
    sp.finishType = Finish::ByCount;
    sp.finishSpawnCount = 4;
    sp.enemyData = {game::EnemyData{{spawner_test::kThree}, 1}};
  });
  rig.stage.Activate();
  s->Active();
  // Ends on frame 96, that of the second batch. Both batches have made their objects, yet only 3 +
  // 1 enemies count.
  rig.StepSeconds(1.5);
  EXPECT_EQ(s->_totalSpawnCount, 4);
  EXPECT_EQ(rig.Enemies().size(), 4u);
  std::vector<EnemyBase*> all = rig.stage.container->object().GetComponentsInChildren<EnemyBase>(true);
  ASSERT_EQ(all.size(), 6u);
  rig.StepSeconds(1.5);
  int awake = 0;
  for (EnemyBase* e : all) awake += e->object().activeSelf() && e->IsActive();
  EXPECT_EQ(awake, 4);
  // Dropping the surplus must not look like a death, or it would count towards the part's kills.
  EXPECT_EQ(rig.stage.killEvents.size(), 0u);
  EXPECT_EQ(rig.stage.container->KillEnemyCount(), 0);
  // The part waking again never wakes the left-out two.
  rig.stage.Activate();
  awake = 0;
  for (EnemyBase* e : all) awake += e->IsActive();
  EXPECT_EQ(awake, 4);
}

TEST(EnemyNewSpawner, EnemiesGoneWithASharedRootNoLongerHoldAByCountSpawner) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}}, [](EnemyNewSpawner& sp) {
    sp.finishType = Finish::ByCount;
    sp.finishSpawnCount = 3;
    sp.enemyData = {game::EnemyData{{spawner_test::kThree}, 1}};
  });
  rig.stage.Activate();
  s->Active();
  rig.StepSeconds(2.5);
  ASSERT_EQ(s->AliveCount(), 3);
  SpawnerRig::Kill(rig.Enemies().front());  // its death takes the shared root and both others
  rig.StepSeconds(3);
  // Only the enemy that was hit reports a kill. The other two vanish without one, so a spawner
  // that waited for their deaths would never finish.
  EXPECT_EQ(rig.stage.killEvents.size(), 1u);
  EXPECT_EQ(s->AliveCount(), 0);
  EXPECT_FALSE(s->IsActive);
}

TEST(EnemyNewSpawner, PointOrders) {
  const std::vector<engine::Vec3> points{{0, 0, 0}, {100, 0, 0}, {200, 0, 0}};
  struct Case {
    Loop order;
    std::vector<int> expected;  // empty: any point
  };
  // Yoyo uses an end point twice when it turns, hence 2, 2 and 0, 0, while Loop goes from 2
  // straight back to 0.
  for (const Case& c : {Case{Loop::Loop, {0, 1, 2, 0, 1, 2, 0, 1}}, Case{Loop::Yoyo, {0, 1, 2, 2, 1, 0, 0, 1}},
                        Case{Loop::Random, {}}}) {
    SCOPED_TRACE(game::EnumName(c.order));
    SpawnerRig rig;
    auto* s = rig.AddSpawner(points, [&](EnemyNewSpawner& sp) {
      sp.pointLoopType = c.order;
      // Without scatter an enemy stands exactly on its point, and with points 100 apart its x
      // divided by 100 gives the point's index.
      sp.spawnRadius = 0;
      sp.onceSpawnCount = 8;
      sp.limitEnemyNumbers = 100;
    });
    s->Active();
    rig.StepSeconds(1);
    const auto enemies = rig.Enemies();
    ASSERT_EQ(enemies.size(), 8u);
    std::vector<int> used;
    for (EnemyBase* e : enemies) used.push_back(static_cast<int>(e->transform().position().x / 100 + 0.5f));
    if (!c.expected.empty()) {
      EXPECT_EQ(used, c.expected);
      continue;
    }
    // Random gets more draws: by frame 256 seven batches of eight make 56 enemies, still under the
    // cap of 100. The first eight are entered in used twice, which does not matter to checks for
    // presence and range.
    rig.StepSeconds(3);
    for (EnemyBase* e : rig.Enemies()) used.push_back(static_cast<int>(e->transform().position().x / 100 + 0.5f));
    for (int p = 0; p < 3; ++p) EXPECT_NE(std::count(used.begin(), used.end(), p), 0) << p;
    for (int u : used) EXPECT_TRUE(u >= 0 && u <= 2);
  }
}

TEST(EnemyNewSpawner, TheTriggerFiresOnceAndOnlyForThePlayer) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}});
  engine::World& w = rig.stage.engineWorld();
  engine::SceneObject* zone = w.CreateObjectInactive("Trigger", &s->transform());
  zone->transform().SetPosition({0, 1, 0});
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetSize({4, 2, 4});
  box->SetIsTrigger(true);
  zone->AddComponent<game::EnemyNewSpawnerTrigger>();
  zone->SetActive(true);
  EXPECT_EQ(zone->layer(), engine::Layers::kObstacle);

  auto mover = [&](const char* name, int layer) {
    engine::SceneObject* go = w.CreateObject(name);
    go->SetLayer(layer);
    // Starts well outside the zone, which reaches 2 units from its centre, so that the later move
    // is a real entry.
    go->transform().SetPosition({0, 1, -20});
    go->AddComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
    go->AddComponent<engine::Rigidbody>()->SetIsKinematic(true);
    return go;
  };
  engine::SceneObject* enemy = mover("Walker", engine::Layers::kEnemy);
  rig.Step(2);
  enemy->transform().SetPosition({0, 1, 0});
  rig.Step(3);
  EXPECT_FALSE(s->IsActive);
  EXPECT_TRUE(zone->activeSelf());

  engine::SceneObject* hero = mover("Hero", engine::Layers::kPlayer);
  rig.Step(2);
  hero->transform().SetPosition({0, 1, 0});
  rig.Step(3);
  EXPECT_TRUE(s->IsActive);
  EXPECT_FALSE(zone->activeSelf());
  // Switched off by hand, so a second start by the same hero would show; the zone has switched
  // itself off and stays silent.
  s->InActive();
  hero->transform().SetPosition({0, 1, -20});
  rig.Step(3);
  hero->transform().SetPosition({0, 1, 0});
  rig.Step(3);
  EXPECT_FALSE(s->IsActive);
}

TEST(EnemyNewSpawner, BossSpawnersWarnAndMarkTheirEnemies) {
  for (game::GameType mode : {game::GameType::MainStage, game::GameType::CrazyStage}) {
    SCOPED_TRACE(game::EnumName(mode));
    SpawnerRig rig({.mode = mode});
    auto* s = rig.AddSpawner({{0, 0, 10}}, [](EnemyNewSpawner& sp) { sp.IsBossSpawner = true; });
    auto* plain = rig.AddSpawner({{0, 0, -10}});
    const bool crazy = mode == game::GameType::CrazyStage;
    s->Active();
    plain->Active();
    EXPECT_EQ(rig.stage.bossBar->warnings, crazy ? 0 : 1);
    rig.StepSeconds(1.75);  // two batches each
    // Starting a boss spawner warns once outside the crazy stage, and each of its batches warns in
    // both modes: 1 + 2 or 0 + 2. The plain spawner adds nothing to either the warnings or the
    // marks.
    EXPECT_EQ(rig.stage.bossBar->warnings, crazy ? 2 : 3);
    int marked = 0;
    for (EnemyBase* e : rig.Enemies()) marked += e->IsCrazyStageBoss();
    EXPECT_EQ(marked, 2);
  }
}

TEST(EnemyNewSpawner, APartClearStopsSpawnersAtTheirNextCheckAndKeepsTheirChildrenOff) {
  SpawnerRig rig;
  auto* s = rig.AddSpawner({{0, 0, 10}}, {}, nullptr, true, false);
  auto* child = rig.AddChild(*s, {{5, 0, 10}});
  SpawnerRig::Wake(*s);
  rig.stage.Activate();
  s->Active();
  rig.StepSeconds(1.25);  // one enemy awake soon, one still on its way
  ASSERT_TRUE(s->HasPendingActivation());
  const auto enemies = rig.Enemies();
  rig.stage.part->LevelClear();
  EXPECT_TRUE(rig.stage.container->IsClear());
  // The clear itself leaves the spawner running; it ends on its next step, dropping the pending
  // wake-up and, unlike an ordinary finish, not starting its child.
  EXPECT_TRUE(s->IsActive);
  rig.Step();
  EXPECT_FALSE(s->IsActive);
  EXPECT_FALSE(s->HasPendingActivation());
  EXPECT_FALSE(child->IsActive);
  const int spawned = s->_totalSpawnCount;
  rig.StepSeconds(3);
  EXPECT_EQ(s->_totalSpawnCount, spawned);
  // On a clear container Active does nothing.
  s->Active();
  child->Active();
  EXPECT_FALSE(s->IsActive);
  EXPECT_FALSE(child->IsActive);
}

TEST(EnemyNewSpawner, MissingNodesAndPointsAreReportedAndNothingIsSpawned) {
  testing_support::LogCapture log;
  SpawnerRig rig;
  auto* bare = rig.AddSpawner({}, {}, nullptr, false);
  EXPECT_TRUE(log.ContainsError("EnemySpawner没有SpawnPoints节点"));
  EXPECT_TRUE(log.ContainsError("EnemySpawner需要至少一个SpawnPoint"));
  EXPECT_TRUE(log.ContainsError("EnemySpawner没有Child节点"));
  // Emptied so that the checks below see only the second spawner, which has both nodes but no
  // points.
  log.Clear();
  auto* empty = rig.AddSpawner({});
  EXPECT_FALSE(log.ContainsError("EnemySpawner没有SpawnPoints节点"));
  EXPECT_TRUE(log.ContainsError("EnemySpawner需要至少一个SpawnPoint"));
  EXPECT_FALSE(log.ContainsError("EnemySpawner没有Child节点"));
  // An entry without a template skips its slot.
  auto* blank = rig.AddSpawner({{0, 0, 0}}, [](EnemyNewSpawner& sp) { sp.enemyData = {game::EnemyData{}}; });
  bare->Active();
  empty->Active();
  blank->Active();
  rig.StepSeconds(5);
  EXPECT_TRUE(rig.Enemies().empty());
  EXPECT_EQ(bare->_totalSpawnCount + empty->_totalSpawnCount + blank->_totalSpawnCount, 0);
}

}  // namespace
