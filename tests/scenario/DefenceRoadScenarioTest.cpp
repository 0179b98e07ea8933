// The city defence in the hub, headless at campaign level 1: batch 1 walks in from the east,
// a test turret picks its targets as the towers do and shoots them down, the boss comes and
// drops its chest, the hero walks into it, the chest pours, every piece is picked up and
// paid once, and the city stands at batch 2 after a restart.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneChestTrigger.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootRes.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/base/HubWalker.h"

#include <gtest/gtest.h>

#include <cstdlib>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

bool InHub(TestWorld& run) { return run->scenes().activeSceneName() == "Mainbase" && !game::LoadingScene::Loading(); }

std::unique_ptr<TestWorld> OpenHub(GameHarness& game) {
  auto run = game.NewRun();
  run->LoadScene("Application");
  EXPECT_TRUE(run->StepUntil([&] { return InHub(*run); }, 60 * 20));
  return run;
}

// A turret at the city gate: one target at a time, chosen as the towers choose, 1 damage
// every quarter second.
struct TestTurret {
  engine::Vec3 aim{19.5f, 2, 3};
  engine::Ref<game::MainSceneEnemy> target;
  float wait = 0;
  int shots = 0;
  void Step(game::MainEnemyContainer& defence, float dt) {
    if ((wait -= dt) > 0) return;
    wait = 0.25f;
    game::MainSceneEnemy* e = target.Get();
    if (!e || e->b_die) e = defence.GetEnemy(aim, 40);
    target = e;
    if (!e) return;
    game::HitBoxData hit;
    hit.dmg = 1;
    hit.damageType = game::DamageType::Bullet;
    hit.direction = glm::normalize(e->HitPoint() - aim) * 0.2f;
    hit.hitPoint = e->HitPoint();
    e->TakeDamage(hit, game::GradesType::TowerA, 1);
    ++shots;
  }
};

TEST(DefenceRoad, BatchOneShotDownTheBossChestOpenedAndPaidOnceTheCityAtBatchTwo) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    game.store().SetInt(k, 1);
  game.store().SetInt("StageLevel", 1);
  auto run = OpenHub(game);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  game::EnemyMainBase* waves = defence->enemyMainBase.Get();
  ASSERT_NE(waves, nullptr);
  EXPECT_EQ(waves->batch_Index, 1);
  const int coinsBefore = game::GameData::Instance().GetResourceByType(game::ResType::Coin);
  const int diamondsBefore = game::GameData::Instance().GetResourceByType(game::ResType::Diamond);

  // The batch walks in, then the boss; the turret shoots each down.
  TestTurret turret;
  int walkedIn = 0;
  ASSERT_TRUE(run->StepUntil([&] {
    for (const auto& r : waves->_aliveEnemy)
      if (game::MainSceneEnemy* e = r.Get(); e && e->transform().position().x < 29) walkedIn = std::max(walkedIn, 1);
    turret.Step(*defence, static_cast<float>(run->frameSeconds()));
    return waves->storedChest.Get() != nullptr;
  }, 60 * 120)) << "kills " << waves->i_KillEnemyCount << ", shots " << turret.shots;
  EXPECT_EQ(walkedIn, 1);
  EXPECT_EQ(game.store().GetInt("MainEnemy_Batch"), 2);
  EXPECT_EQ(game.store().GetInt("MainSceneCreateCheatLevel"), 1);
  game::MainSceneChestTrigger* chest = waves->storedChest.Get();
  ASSERT_NE(chest, nullptr);

  // The hero walks into the chest, around the rocket's ring.
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  ASSERT_TRUE(walk.To({0, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To({18, 0, -11}, 0.6f, 20));
  const engine::Vec3 at = chest->transform().position();
  ASSERT_TRUE(walk.To(at, 0.8f, 20));
  ASSERT_TRUE(run->StepUntil([&] { return chest->isTriggered; }, 60 * 3));
  run->StepSeconds(3);
  EXPECT_EQ(game.store().GetInt("MainSceneCreateCheatLevel"), -1);

  // Every piece the defence threw, picked up (as the hero would, walking over each).
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<game::LootRes*> lying;
    if (game::LootControl* loot = game::LootControl::Current())
      for (const auto& r : loot->mUnCollectItems)
        if (auto* res = dynamic_cast<game::LootRes*>(r.Get()); res && !res->IsRemoved()) lying.push_back(res);
    for (game::LootRes* r : lying) r->LootItem();
    run->StepSeconds(1);
  }
  EXPECT_EQ(defence->CoinNumber(), 0);
  EXPECT_EQ(defence->DiamondNumber(), 0);
  const int kills = 3;  // eight kills at 0.455 coins
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin) - coinsBefore, 250 + kills);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Diamond) - diamondsBefore, 55);

  // A restart keeps the city at batch 2, with no chest to come back.
  run.reset();
  run = OpenHub(game);
  defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  EXPECT_EQ(defence->enemyMainBase->batch_Index, 2);
  EXPECT_EQ(defence->enemyMainBase->storedChest.Get(), nullptr);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin) - coinsBefore, 250 + kills);
}

// The hub opened on its own (as `gooler --scene Mainbase --input FILE` opens it) with three
// of batch 1 killed and its chest waiting: the hero walks to the kill bar's ring and watches
// the rest walk in; GOOLER_DEFENCE_SCRIPT names the file the touches are written to.
TEST(DefenceRoad, AWalkToTheDefenceMakesAReplayableScript) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  for (std::string_view k : {game::PrefsKeys::Process_FinishLearning, game::PrefsKeys::Process_FinishMainBaseCG,
                             game::PrefsKeys::Process_FinishShowAllStage, game::PrefsKeys::Process_FinishFirstStage})
    game.store().SetInt(k, 1);
  game.store().SetInt("StageLevel", 1);
  game.store().SetInt("MainEnemy_KillEnemyCount", 3);
  game.store().SetInt("MainSceneCreateCheatLevel", 1);
  auto run = game.NewRun();
  testing_support::InputRecorder touches(run->world());
  run->LoadScene("Mainbase");
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  ASSERT_TRUE(walk.To({0, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To({18, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To({18.8f, 0, -1}, 0.6f, 20));  // past the chest at the drop point
  ASSERT_TRUE(walk.To({16.5f, 0, 3}, 0.5f, 20));
  run->StepSeconds(1);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  EXPECT_TRUE(defence->b_CombatArea);
  ASSERT_NE(defence->go_Camera.Get(), nullptr);
  EXPECT_TRUE(defence->go_Camera->activeSelf());
  EXPECT_NE(defence->enemyMainBase->storedChest.Get(), nullptr);
  EXPECT_FALSE(defence->enemyMainBase->_aliveEnemy.empty());
  if (const char* out = std::getenv("GOOLER_DEFENCE_SCRIPT")) touches.Save(out);
  EXPECT_GT(touches.size(), 6u);
}

}  // namespace
