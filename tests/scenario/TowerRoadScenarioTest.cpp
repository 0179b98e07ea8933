// The city's towers in the hub, headless at campaign level 25 with stocked towers: they turn
// and fire pooled bullets at batch 1 until the batch and its boss are down, the hero opens
// the boss's chest, steps into the upgrade ring and buys TowerA a level with its button,
// the tower hits harder at once, and the stocks the towers did not fire survive a restart.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/base/defence/EnemyMainBase.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/base/defence/MainSceneChestTrigger.h"
#include "game/base/defence/towers/BulletTower.h"
#include "game/base/defence/towers/MainEnemyPool.h"
#include "game/base/defence/towers/MainSceneTower.h"
#include "game/base/defence/towers/MainSceneTowerContainer.h"
#include "game/base/defence/upgrade/MainEnemyUpgradeUITriggerUI.h"
#include "game/data/save/GameData.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootRes.h"
#include "tests/support/GameHarness.h"
#include "tests/support/UiDriver.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/base/TowerStore.h"

#include <gtest/gtest.h>

#include <map>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

constexpr const char* kTypes[] = {"TowerA", "TowerB", "TowerC", "TowerD"};

bool InHub(TestWorld& run) { return run->scenes().activeSceneName() == "Mainbase" && !game::LoadingScene::Loading(); }

std::unique_ptr<TestWorld> OpenHub(GameHarness& game) {
  auto run = game.NewRun();
  run->LoadScene("Application");
  EXPECT_TRUE(run->StepUntil([&] { return InHub(*run); }, 60 * 20));
  return run;
}

void Seed(GameHarness& game) {
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  testing_support::SeedTowerStore(game.store());
}

game::MainSceneTowerContainer* TowerOf(TestWorld& run, std::string_view type) {
  for (auto* t : run->FindObjectsOfType<game::MainSceneTowerContainer>(true))
    if (game::EnumName(t->en_GradesType) == type) return t;
  return nullptr;
}

TEST(TowerRoad, TowersShootBatchOneDownTheHeroBuysTowerALevelAndTheStocksSurviveARestart) {
  GameHarness game;
  Seed(game);
  auto run = OpenHub(game);
  game::MainEnemyContainer* defence = game::MainEnemyContainer::Instance();
  ASSERT_NE(defence, nullptr);
  game::EnemyMainBase* waves = defence->enemyMainBase.Get();
  ASSERT_NE(waves, nullptr);
  game::MainEnemyPool* pool = game::MainEnemyPool::Instance();
  ASSERT_NE(pool, nullptr);
  std::map<std::string, engine::Quat> rest;
  for (const char* t : kTypes) {
    game::MainSceneTowerContainer* tower = TowerOf(*run, t);
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(tower->Unlocked());
    EXPECT_EQ(tower->AmmoCount(), 25);
    rest[t] = tower->mainSceneTower->tran_Y->rotation();
  }

  // The batch walks in and the towers alone bring it and its boss down.
  std::map<std::string, bool> turned;
  int mostFlying = 0;
  ASSERT_TRUE(run->StepUntil([&] {
    int flying = 0;
    for (auto* b : (*run)->FindObjectsOfType<game::BulletTower>()) flying += b->b_CanHit;
    mostFlying = std::max(mostFlying, flying);
    for (const char* t : kTypes)
      if (engine::math::Angle(TowerOf(*run, t)->mainSceneTower->tran_Y->rotation(), rest[t]) > 10) turned[t] = true;
    return waves->storedChest.Get() != nullptr;
  }, 60 * 150)) << "kills " << waves->i_KillEnemyCount;
  EXPECT_EQ(turned.size(), 4u) << "every tower turned toward the attackers";
  EXPECT_GT(mostFlying, 1);
  EXPECT_EQ(game.store().GetInt("MainEnemy_Batch"), 2);
  int fired = 0;
  for (const char* t : kTypes) fired += 25 - TowerOf(*run, t)->AmmoCount();
  EXPECT_GT(fired, 0);
  // Bullets come back to the pool and are handed out again: far fewer made than fired.
  const size_t made = (*run)->FindObjectsOfType<game::BulletTower>(true).size();
  EXPECT_LT(made, static_cast<size_t>(fired) * 3);

  // The hero opens the chest, then steps into the upgrade ring and buys TowerA level 3.
  game::MainSceneChestTrigger* chest = waves->storedChest.Get();
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  ASSERT_TRUE(walk.To({0, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To({18, 0, -11}, 0.6f, 20));
  ASSERT_TRUE(walk.To(chest->transform().position(), 0.8f, 20));
  ASSERT_TRUE(run->StepUntil([&] { return chest->isTriggered; }, 60 * 3));
  run->StepSeconds(3);
  // Every piece picked up, so that the balance at the panel is the one set here.
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<game::LootRes*> lying;
    if (game::LootControl* loot = game::LootControl::Current())
      for (const auto& r : loot->mUnCollectItems)
        if (auto* res = dynamic_cast<game::LootRes*>(r.Get()); res && !res->IsRemoved()) lying.push_back(res);
    for (game::LootRes* r : lying) r->LootItem();
    run->StepSeconds(1);
  }
  // Exactly the price of TowerA's level 3.
  game::GameData::Instance().SetResourceByType(game::ResType::Coin, 200);
  ASSERT_TRUE(walk.To({15, 0, 8}, 0.5f, 20));
  run->StepSeconds(0.5);
  auto* host = dynamic_cast<game::MainEnemyUpgradeUITriggerUI*>(defence->triggerUI.Get());
  ASSERT_NE(host, nullptr);
  ASSERT_TRUE(host->isShow);
  game::MainSceneTowerContainer* a = TowerOf(*run, "TowerA");
  EXPECT_EQ(a->GetDamge(), 1);
  testing_support::UiDriver ui(*run);
  ui.Click("MainBase/MainBaseUI/TriggerCanvas/MainEnemyUpgradeUITriggerUI/MainEnemyUpgradeUI/TowerA/BuyBtn");
  run->Step();
  EXPECT_EQ(game.store().GetInt("AmmoUpGradeTowerA"), 3);
  EXPECT_EQ(a->GetDamge(), 3);
  EXPECT_EQ(a->MaxAmmoCount(), 35);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Coin), 0);

  // A restart: each tower holds what it held.
  std::map<std::string, int> held;
  for (const char* t : kTypes) held[t] = TowerOf(*run, t)->AmmoCount();
  run.reset();
  run = OpenHub(game);
  for (const char* t : kTypes) {
    EXPECT_EQ(TowerOf(*run, t)->AmmoCount(), held[t]) << t;
    EXPECT_EQ(game.store().GetInt(std::string("TowerAmmo") + t), held[t]) << t;
  }
  EXPECT_EQ(TowerOf(*run, "TowerA")->GetDamge(), 3);
}

}  // namespace
