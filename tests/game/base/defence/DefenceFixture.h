#pragma once
// A city defence built in code on a fresh install: a controller with stand-in towers and
// robot, its drop point, the device clock in the test's hands, and the loot it throws read
// back piece by piece.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/defence/IDefenceTower.h"
#include "game/base/defence/IReloadRobot.h"
#include "game/base/defence/MainEnemyContainer.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootRes.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace defence_test {

class FakeTower : public engine::Component, public game::IDefenceTower {
 public:
  game::GradesType type = game::GradesType::TowerA;
  bool unlocked = true;
  int ammo = 0;
  int levelUpdates = 0;
  game::GradesType TowerType() const override { return type; }
  bool Unlocked() const override { return unlocked; }
  int AmmoCount() const override { return ammo; }
  void UpdateLevel() override { ++levelUpdates; }
  void SetAmmo(int stored) override { ammo = stored; }
};

class FakeRobot : public engine::Component, public game::IReloadRobot {
 public:
  int keep = kDefaultKeepTime;
  int inits = 0;
  int KeepTime() const override { return keep; }
  // The robot sets its own period only when it starts, after the offline charge.
  void Init() override {
    ++inits;
    keep = 1200;
  }
};

struct Piece {
  game::ResType type;
  int price;
  bool operator==(const Piece&) const = default;
};

class DefenceTest : public ::testing::Test {
 protected:
  testing_support::GameHarness game;
  std::unique_ptr<testing_support::TestWorld> run;
  std::vector<FakeTower*> towers;
  game::MainEnemyContainer* defence = nullptr;
  engine::SceneObject* drop = nullptr;

  void SetUp() override {
    game.device().SetLocalNow(2026, 3, 7, 12);
    game::MainEnemyContainer::b_ActiveGame = false;
  }
  void TearDown() override {
    run.reset();
    game::MainEnemyContainer::b_ActiveGame = false;
  }

  static std::string TowerKey(int i) { return "TowerAmmo" + std::string(game::EnumName(static_cast<game::GradesType>(i + 1))); }

  // A new launch of the game opening the hub with one tower per stored stock (TowerA, ...).
  game::MainEnemyContainer* Open(const std::vector<int>& stocks = {}) {
    run.reset();
    run = game.NewRun();
    for (size_t i = 0; i < stocks.size(); ++i) game.store().SetInt(TowerKey(static_cast<int>(i)), stocks[i]);
    engine::SceneObject* root = (*run)->CreateObjectInactive("MainEnemyContainer");
    drop = (*run)->CreateObject("DropPoint", &root->transform());
    drop->transform().SetPosition({4, 0, 2});
    towers.clear();
    for (size_t i = 0; i < stocks.size(); ++i) {
      auto* t = (*run)->CreateObject("Tower" + std::to_string(i), &root->transform())->AddComponent<FakeTower>();
      t->type = static_cast<game::GradesType>(i + 1);
      towers.push_back(t);
    }
    (*run)->CreateObject("Robot", &root->transform())->AddComponent<FakeRobot>();
    defence = root->AddComponent<game::MainEnemyContainer>();
    defence->tran_InitPos = &drop->transform();
    // The scene sets its fields before creation runs: stand in for that by re-running it.
    root->SetActive(true);
    return defence;
  }
  // Opens again in the same process (a return from another scene of the same run).
  game::MainEnemyContainer* Reopen(const std::vector<int>& stocks = {}) {
    return Open(stocks);
  }

  void StampSecondsAgo(double s) {
    game.store().SetString("MainEnemyOutLine", game::MainEnemyContainer::DoubleToString(game::MainEnemyContainer::CurrentTime() - s));
  }

  // The pieces lying now (a new piece joins the scene's list on its first frame).
  std::vector<game::LootRes*> Lying() {
    run->Step();
    std::vector<game::LootRes*> out;
    if (game::LootControl* loot = game::LootControl::Current())
      for (const auto& r : loot->mUnCollectItems)
        if (auto* res = dynamic_cast<game::LootRes*>(r.Get()); res && !res->IsRemoved()) out.push_back(res);
    return out;
  }
  std::vector<int> Prices(game::ResType type) {
    std::vector<int> out;
    for (game::LootRes* r : Lying())
      if (r->ResType == type) out.push_back(r->Price);
    std::sort(out.rbegin(), out.rend());
    return out;
  }
  int Sum(game::ResType type) {
    int n = 0;
    for (int p : Prices(type)) n += p;
    return n;
  }
  std::vector<int> Stocks() {
    std::vector<int> out;
    for (size_t i = 0; i < towers.size(); ++i) out.push_back(game.store().GetInt(TowerKey(static_cast<int>(i)), 0));
    return out;
  }
};

}  // namespace defence_test
