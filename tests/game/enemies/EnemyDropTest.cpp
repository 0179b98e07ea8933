// What dying enemies leave, by scene and mode, and the small-weapon pity count.
#include "game/data/config/GameConfig.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/save/GameDataLinks.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"
#include "tests/support/SaveStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyBase;
using game::GameType;
using game::LootObject;
using testing_support::EnemyStage;
using Kind = testing_support::FakeLootControl::Kind;
using Throw = testing_support::FakeLootControl::Throw;

// One certain entry in each drop table; small weapons never drop unless a pity roll asks.
void CertainDraws(LootObject res, LootObject item) {
  // These are process-wide singletons, so what is written here stays in force until the next
  // write. The tests call this helper after building their stage and before the first enemy dies,
  // and it must run again for every new pair of drops.
  game::GameConfig& config = game::GameConfig::Instance();
  // With a single entry the draw can land nowhere else, so the argument decides the drop. The 4 is
  // the amount thrown at reward level 1, and 0.5 is the share of it added for each level above
  // that.
  config.resDropWeight = {{res, 4, 1, 0.5f}};
  config.itemDropWeight = {{item, 1}};
  // The totals are reset together with the tables they belong to, so a sum left from an earlier
  // case cannot be used against the new entries.
  config.totalResWeight = config.totalItemWeight = -1;
  game::SmallWeaponSO& weapons = game::SmallWeaponSO::Instance();
  // Pistol is the one real weapon in the pool, beside a None entry of weight 9. A pity drop that
  // returned a plain weighted draw would mostly give nothing, so getting the Pistol shows that the
  // roll was forced.
  weapons.levelLootPools = {{1, {{LootObject::None, 9, 0}, {LootObject::Pistol, 1, 0}}}};
  weapons.levelDropWeaponRatio = -1;  // no weapon but a sure one
  // Init comes last so that it works on the pools and the ratio written just above.
  weapons.Init();
  // The hook is static and keeps answering yes after the test that set it, so a lack of free slots
  // cannot be the reason a weapon is withheld.
  game::GameDataLinks::checkEmptySlot = [] { return true; };
}

// Each row gets its own stage, loads the two tables, ends one enemy in one of three ways and
// compares the whole list of throws. An extra throw, a missing one or a different order fails the
// row.
TEST(EnemyDrop, WhatADeathDropsDependsOnTheSceneAndTheMode) {
  // Boss sets the isBoss flag alone, while CrazyStageBoss sets the flag and also calls the method
  // of that name on the enemy.
  enum class Who { Ordinary, Boss, CrazyStageBoss };
  enum class How { Killed, Released, Hidden };  // Hidden: its object was inactive
  struct Case {
    const char* scene;
    GameType mode;
    Who who;
    How how;
    // These are what the tables are loaded with, not what is expected. None stands for a draw that
    // yields nothing.
    LootObject res, item;
    std::vector<int> rolls;  // integer draws after the two table draws
    std::vector<Throw> expected;
  };
  const engine::Vec3 at{1, 0, 2};
  const Throw coins{Kind::Res, LootObject::Coin, at, 4}, heart{Kind::Item, LootObject::Heart, at, 1},
      key{Kind::Item, LootObject::Key, at, 1}, box{Kind::WeaponBox, LootObject::WeaponBox, at, 1};
  using L = LootObject;
  // The CrazyStage rows fix the rule for the item: a roll of 10 still gives the heart and 11 does
  // not, a Clock is held back even on 0, and no item comes when the resource draw gave None. The
  // boss box depends on the resource in the same way. GameSceneReal drops nothing although its
  // mode is MainStage, so the scene counts as well as the mode.
  const Case cases[] = {
      {"MainStage", GameType::MainStage, Who::Ordinary, How::Killed, L::Coin, L::Heart, {}, {coins, heart}},
      {"MainStage", GameType::MainStage, Who::Ordinary, How::Killed, L::None, L::None, {}, {}},
      {"MainStage", GameType::MainStage, Who::Boss, How::Killed, L::Coin, L::Heart, {}, {key}},
      {"MainStage", GameType::MainStage, Who::Ordinary, How::Released, L::Coin, L::Heart, {}, {}},
      {"MainStage", GameType::MainStage, Who::Ordinary, How::Hidden, L::Coin, L::Heart, {}, {}},
      {"SurviveStage", GameType::SurviveStage, Who::Ordinary, How::Killed, L::Coin, L::Heart, {}, {coins, heart}},
      {"SurviveStage", GameType::SurviveStage, Who::Boss, How::Killed, L::Coin, L::Heart, {}, {key}},
      {"GameSceneReal", GameType::MainStage, Who::Ordinary, How::Killed, L::Coin, L::Heart, {}, {}},
      {"Race", GameType::Race, Who::Ordinary, How::Killed, L::Coin, L::Heart, {}, {}},
      {"ClearRubbish", GameType::Clean, Who::Ordinary, How::Killed, L::Coin, L::Heart, {}, {}},
      {"LearningScene", GameType::Learning, Who::Ordinary, How::Killed, L::Coin, L::Heart, {2},
       {{Kind::Res, L::Diamond, at, 2}}},
      {"LearningScene", GameType::Learning, Who::Ordinary, How::Released, L::Coin, L::Heart, {}, {}},
      {"CrazyStage", GameType::CrazyStage, Who::Ordinary, How::Killed, L::Coin, L::Heart, {10}, {coins, heart}},
      {"CrazyStage", GameType::CrazyStage, Who::Ordinary, How::Killed, L::Coin, L::Heart, {11}, {coins}},
      {"CrazyStage", GameType::CrazyStage, Who::Ordinary, How::Killed, L::Coin, L::Clock, {0}, {coins}},
      {"CrazyStage", GameType::CrazyStage, Who::Ordinary, How::Released, L::Coin, L::Heart, {0}, {coins, heart}},
      {"CrazyStage", GameType::CrazyStage, Who::Ordinary, How::Killed, L::None, L::Heart, {0}, {}},
      {"CrazyStage", GameType::CrazyStage, Who::Boss, How::Killed, L::Coin, L::Heart, {}, {coins, box}},
      {"CrazyStage", GameType::CrazyStage, Who::Boss, How::Killed, L::None, L::Heart, {}, {}},
      {"CrazyStage", GameType::CrazyStage, Who::CrazyStageBoss, How::Killed, L::Coin, L::Heart, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " / " + game::EnumName(c.mode) + " / who " + std::to_string(int(c.who)) +
                 " / how " + std::to_string(int(c.how)) + " / " + game::EnumName(c.res) + " + " + game::EnumName(c.item));
    EnemyStage stage({.scene = c.scene, .mode = c.mode});
    CertainDraws(c.res, c.item);
    EnemyBase* e = stage.AddEnemy({.position = at, .hp = 1, .isBoss = c.who != Who::Ordinary});
    // The mark is set before Activate, so the enemy already carries it when it wakes.
    if (c.who == Who::CrazyStageBoss) e->CrazyStageBoss();
    stage.Activate();
    auto random = std::make_unique<save_store_test::ScriptedRandom>();
    // The world takes ownership of the random source in SetRandom, so this raw pointer is kept to
    // fill the script afterwards. It is valid only while that world holds the source.
    auto* script = random.get();
    stage.engineWorld().SetRandom(std::move(random));
    // The take-over has to be complete before the release further down, because an enemy can be
    // let go only from the controlled state.
    if (c.how == How::Released) {
      e->PrepareControl(nullptr);
      e->Control();
    }
    const bool crazyDraws = c.mode == GameType::CrazyStage && c.who == Who::Ordinary;
    // An ordinary enemy in CrazyStage spends two integers on the table draws before its item roll,
    // so a row with roll 11 gets the script 0, 0, 11. In LearningScene no zeros go in front, and
    // the row's 2 is the first integer drawn.
    if (crazyDraws) script->ints = {0, 0};
    for (int r : c.rolls) script->ints.push_back(r);
    // The object is switched off after waking and before the hit, so the killing blow lands on an
    // inactive enemy.
    if (c.how == How::Hidden) e->object().SetActive(false);
    // A release needs no hit, since entering the cancelled state kills the enemy by itself.
    if (c.how == How::Released) e->CancelControl();
    else e->TakeDamage(EnemyStage::Hit(1));
    EXPECT_EQ(stage.loot->throws, c.expected);
  }
}

TEST(EnemyDrop, AHigherRewardLevelThrowsMoreResources) {
  EnemyStage stage({.scene = "SurviveStage", .mode = GameType::SurviveStage});
  game::GameConfig::Instance().IsNewEnemyLevelConfig = true;
  // The row adds 2 to the enemy's own level of 1, which gives reward level 3. This needs the new
  // level config, because the old one ignores the resource column.
  stage.stageManager->row.resourceLV = 2;
  CertainDraws(LootObject::Coin, LootObject::None);
  EnemyBase* e = stage.AddEnemy({.hp = 1});
  // The amount checked below holds for level 3 alone, so the test stops here if the level is
  // wrong.
  ASSERT_EQ(e->ResLevel(), 3);
  stage.Activate();
  e->TakeDamage(EnemyStage::Hit(1));
  ASSERT_EQ(stage.loot->throws.size(), 1u);
  EXPECT_EQ(stage.loot->throws[0].number, 8);  // 4 + 0.5 × (3 − 1) × 4
}

TEST(EnemyDrop, AfterEnoughKillsWithoutOneTheNextEnemySurelyDropsASmallWeapon) {
  EnemyStage stage;
  // Both tables yield nothing, so anything thrown in this test must come from the small-weapon
  // roll.
  CertainDraws(LootObject::None, LootObject::None);
  game::GameConfig::Instance().DropSmallWeaponCount = 5;
  stage.stageManager->stageLevel = 3;
  std::vector<EnemyBase*> enemies;
  for (int i = 0; i < 8; ++i) enemies.push_back(stage.AddEnemy({.position = {float(i), 0, 0}, .hp = 1}));
  stage.Activate();
  std::vector<int> counts;
  std::vector<int> weaponAt;
  for (int i = 0; i < 8; ++i) {
    // Remembering the size before the kill ties new throws to that kill. Storing i + 1 makes
    // weaponAt count kills from 1.
    const size_t before = stage.loot->throws.size();
    enemies[static_cast<size_t>(i)]->TakeDamage(EnemyStage::Hit(1));
    counts.push_back(stage.sons->killsBeforeDrop);
    for (size_t t = before; t < stage.loot->throws.size(); ++t)
      if (stage.loot->throws[t].kind == Kind::Weapon) weaponAt.push_back(i + 1);
  }
  // The counter climbs to the limit of 5 without a drop. The sixth kill finds it full, throws the
  // weapon and sets it back to 0, and the next two kills start a new count.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
  EXPECT_EQ(weaponAt, std::vector<int>{6});
  // The weapon is still the last throw after kills seven and eight, so those two left nothing.
  EXPECT_EQ(stage.loot->throws.back().kind, Kind::Weapon);
  EXPECT_EQ(stage.loot->throws.back().loot, LootObject::Pistol);
}

}  // namespace
