/*
 * Tests the tables that drive the slime farm: what a slime drops, which egg is laid, when it
 * hatches, what a building level allows, and how the farm record changes its nests. The fixture
 * registers one farm asset, which MergeResCreateSO reads on first use. Scripted rolls replace the
 * random source, so each test can place a draw exactly on a border and check the range that was
 * asked for. The last test turns to the saved farm record and reads every change back from the
 * store.
 */
#include "game/data/config/MergeResCreateSO.h"

#include "game/data/save/DataManager.h"
#include "game/data/save/MergeGameData.h"
#include "game/data/save/PrefsKeys.h"

#include "engine/prefs/PrefsStore.h"
#include "tests/support/SaveStoreFixture.h"

#include <gtest/gtest.h>

using game::MergeResCreateSO;
using save_store_test::SaveStoreTest;
using save_store_test::ScriptedRandom;

namespace {

// Levels 1..5 weigh 0, 30, 99, 100, 10; eggs for levels 2 (301 s) and 3; top level 4 lays 1 or 2;
// top level 5 has only zero weights; buildings 1 and 2.
constexpr const char* kFarmConfig = R"({
  "EggDatas": [{"eggLevel": 2, "bornTime": 301}, {"eggLevel": 3, "bornTime": 600}],
  "SlimeEggDatas": [
    {"topLevel": 4, "bornEggWeightList": [{"eggLevel": 1, "weight": 5}, {"eggLevel": 2, "weight": 3}]},
    {"topLevel": 5, "bornEggWeightList": [{"eggLevel": 1, "weight": 0}]}],
  "mergeResList": [
    {"slimeLevel": 1, "resType": "Coin", "weight": 0, "baseCount": 5, "buySlimePrice": 50},
    {"slimeLevel": 2, "resType": "Coin", "weight": 30, "baseCount": 10, "buySlimePrice": 100},
    {"slimeLevel": 3, "resType": "Diamond", "weight": 99, "baseCount": 1, "buySlimePrice": 200},
    {"slimeLevel": 4, "resType": "Card", "weight": 100, "baseCount": 2, "buySlimePrice": 400},
    {"slimeLevel": 5, "resType": "Map", "weight": 10, "baseCount": 1, "buySlimePrice": 800}],
  "createIntervalTimeRange": [5, 30],
  "MaxSlimeLevel": 5,
  "MergeBuildingUpgrades": [
    {"buildLevel": 1, "buildSkinNo": 1, "needMergeLevel": 0, "needCard": 0, "maxSlimeLevel": 1},
    {"buildLevel": 2, "buildSkinNo": 2, "needMergeLevel": 3, "needCard": 10, "maxSlimeLevel": 2}]
})";

class MergeResConfig : public SaveStoreTest {
 protected:
  MergeResConfig() {
    // Drops a copy left by an earlier test, so that the first so() call reads the asset registered
    // here.
    MergeResCreateSO::ResetInstance();
    Asset("Config/MergeResConfig", kFarmConfig);
  }
  ~MergeResConfig() override { MergeResCreateSO::ResetInstance(); }
  MergeResCreateSO& so() { return MergeResCreateSO::Instance(); }
};

TEST_F(MergeResConfig, ReadsTheAssetWithItsDefaults) {
  EXPECT_EQ(log().Errors(), 0);
  EXPECT_EQ(so().mergeResList.size(), 5u);
  EXPECT_EQ(so().GetMergeResData(3)->resType, game::ResType::Diamond);
  EXPECT_EQ(so().MaxSlimeLevel, 5);
  EXPECT_EQ(so().StartMergeLevel, 4);  // the default
  EXPECT_EQ(so().FastHatchCardPrice, 21);
  // The asset sets the online interval but not this one, so 20 and 50 are the defaults.
  EXPECT_EQ(so().offLineCreateIntervalTimeRange.x, 20);
  EXPECT_EQ(so().offLineCreateIntervalTimeRange.y, 50);
  EXPECT_EQ(so().GetSlimePrice(2), 100);
}

// The drop chance: a draw in 0..99 answers yes when at most the level's weight.
TEST_F(MergeResConfig, DropChanceAtItsBounds) {
  struct Case {
    int level, draw;
    bool drops;
  } cases[] = {{1, 0, true}, {1, 1, false}, {2, 30, true}, {2, 31, false}, {3, 99, true}, {4, 99, true}};
  // The comparison includes the weight itself: weight 30 says yes to draws 0..30, which is 31 of
  // 100. So weight 0 still drops on draw 0, and weights 99 and 100 both always drop.
  for (const Case& c : cases) {
    ScriptedRandom& r = Scripted();
    r.ints = {c.draw};
    EXPECT_EQ(so().CheckRandomCreate(c.level), c.drops) << "level " << c.level << " draw " << c.draw;
    ASSERT_EQ(r.intCalls.size(), 1u);
    EXPECT_EQ(r.intCalls[0], std::make_pair(0, 100));
  }
  // The error names the level that has no row.
  EXPECT_FALSE(so().CheckRandomCreate(9));  // no row: a broken asset, no dropping
  EXPECT_TRUE(log().ContainsError("no mergeResList row for slime level 9"));
}

// Offline draws: the range is [0, S) from S = 100, [0, S + 100) below; the first slime whose
// running sum passes r gives the dropping.
TEST_F(MergeResConfig, OfflineDrawAtItsBounds) {
  struct Case {
    std::vector<int> levels;
    int draw, span, level;
  } cases[] = {
      // S = 30 + 10 + 0: range [0, 140)
      {{2, 5, 1}, 29, 140, 2},
      {{2, 5, 1}, 39, 140, 5},
      {{2, 5, 1}, 40, 140, 0},
      {{2, 5, 1}, 139, 140, 0},
      // S = 100 exactly: range [0, 100), every draw yields
      {{1, 4}, 0, 100, 4},
      {{1, 4}, 99, 100, 4},
      // S = 30 + 99 + 30: the first passing slime, in list order
      {{2, 3, 2}, 29, 159, 2},
      {{2, 3, 2}, 30, 159, 3},
      {{2, 3, 2}, 128, 159, 3},
      {{2, 3, 2}, 129, 159, 2},
      {{}, 99, 100, 0},
  };
  // For levels 2, 5, 1 the running sums are 30, 40, 40: draw 29 stops at level 2, 39 at level 5,
  // and from 40 on nothing drops, which is returned as 0. A sum must exceed the draw here, so a
  // slime of weight 0 cannot win, unlike in CheckRandomCreate.
  for (const Case& c : cases) {
    ScriptedRandom& r = Scripted();
    r.ints = {c.draw};
    EXPECT_EQ(so().DrawRandomShitLevel(c.levels), c.level) << "draw " << c.draw;
    ASSERT_EQ(r.intCalls.size(), 1u);
    EXPECT_EQ(r.intCalls[0], std::make_pair(0, c.span));
  }
}

TEST_F(MergeResConfig, HatchMomentHalvesTheTimeDownToWholeSeconds) {
  const int64_t now = At(2024, 5, 1, 10, 0);
  EXPECT_EQ(so().GetBornDateTime(2), now + 150 * engine::DateTime::kTicksPerSecond);  // 301 s -> 150 s
  // 600 s halves to 300 s without a remainder; the 301 s above lose their half second.
  EXPECT_EQ(so().GetBornDateTime(3), now + 300 * engine::DateTime::kTicksPerSecond);
  EXPECT_EQ(so().GetBornDateTime(7), now);  // no row: hatches at once
}

TEST_F(MergeResConfig, EggDrawByTopLevel) {
  ScriptedRandom& r = Scripted();
  // Weights 5 and 3 give egg level 1 the rolls 0..4 and egg level 2 the rolls 5..7, within a range
  // of 0 to 8 exclusive.
  r.ints = {4, 5, 7};
  EXPECT_EQ(so().GetRandomEggByTopLevel(4), 1);
  EXPECT_EQ(so().GetRandomEggByTopLevel(4), 2);
  EXPECT_EQ(so().GetRandomEggByTopLevel(4), 2);
  EXPECT_EQ(r.intCalls.back(), std::make_pair(0, 8));
  // Taken before the two calls that return 0, to show that they do not use up a roll.
  const size_t draws = r.intCalls.size();
  EXPECT_EQ(so().GetRandomEggByTopLevel(5), 0);  // all weights 0
  EXPECT_EQ(so().GetRandomEggByTopLevel(3), 0);  // no row
  EXPECT_EQ(r.intCalls.size(), draws);           // neither draws
}

TEST_F(MergeResConfig, BuildingRowsEndInAZeroRow) {
  EXPECT_EQ(so().GetCurrentBuildingLevelData().buildLevel, 1);  // "MergeBuildingLevel" defaults to 1
  EXPECT_EQ(so().GetNextBuildingLevelData().needCard, 10);
  data().SetMergeBuildingLevel(2);
  // Level 2 is the last row, so the next one is a row of zeros. Callers can recognise the end by
  // buildLevel 0, since the real rows start at 1.
  const MergeResCreateSO::MergeBuildingUpgrade next = so().GetNextBuildingLevelData();
  EXPECT_EQ(next.buildLevel, 0);
  EXPECT_EQ(next.maxSlimeLevel, 0);
  EXPECT_EQ(so().GetMaxSlimeBuyLevel(2), 2);
  // No building row has level 0, so nothing may be bought.
  EXPECT_EQ(so().GetMaxSlimeBuyLevel(0), 0);
}

TEST_F(MergeResConfig, WaitTimesDrawBetweenTheirBounds) {
  struct Probe : ScriptedRandom {
    std::vector<std::pair<float, float>> asked;
    // Notes the bounds and returns the lower one. Overriding this float overload hides the integer
    // one, which the using declaration brings back.
    float Range(float a, float b) override {
      asked.emplace_back(a, b);
      return a;
    }
    using ScriptedRandom::Range;
  };
  auto probe = std::make_unique<Probe>();
  // The world takes ownership of the probe on the next line, so a plain pointer is kept to read
  // its notes afterwards.
  Probe* p = probe.get();
  world_->SetRandom(std::move(probe));
  so().GetNextWaitTime();
  so().GetNextOfflineWaitTime();
  ASSERT_EQ(p->asked.size(), 2u);
  // The first pair comes from the asset's createIntervalTimeRange, the second from the offline
  // default.
  EXPECT_EQ(p->asked[0], std::make_pair(5.f, 30.f));
  EXPECT_EQ(p->asked[1], std::make_pair(20.f, 50.f));
}

TEST_F(MergeResConfig, AKeyListedTwiceIsReportedAndTheFirstRowHolds) {
  // The constructor registered the normal farm. The reset makes the next so() read the text that
  // replaces it.
  MergeResCreateSO::ResetInstance();
  Asset("Config/MergeResConfig", R"({"mergeResList": [
    {"slimeLevel": 1, "weight": 10, "buySlimePrice": 50}, {"slimeLevel": 1, "weight": 20, "buySlimePrice": 70}]})");
  // The second row's price of 70 is ignored, not merged in or taken as an update.
  EXPECT_EQ(so().GetSlimePrice(1), 50);
  EXPECT_TRUE(log().ContainsError("listed again"));
}

TEST_F(MergeResConfig, FarmRecordPairsAndNests) {
  game::MergeGameData farm = game::DataManager::LoadDataWithDict<game::MergeGameData>("MergeGameData");
  EXPECT_FALSE(farm.CanPair());
  farm.slimeLevelList = {3, 1, 2};
  EXPECT_FALSE(farm.CanPair());
  // The two slimes of level 1 need not stand next to each other in the list.
  farm.slimeLevelList = {3, 1, 2, 1};
  EXPECT_TRUE(farm.CanPair());

  const int64_t t = At(2026, 3, 7, 14, 5, 9);
  farm.AddNestData({1, 2, t});
  farm.AddNestData({2, 3, t});
  // Replacing removes the old entry of nest 1 and appends the new one, so the order changes from
  // 1, 2 to 2, 1.
  farm.ReplaceNestData({1, 4, t + engine::DateTime::kTicksPerSecond});
  farm.RemoveNestData(9);  // none: nothing removed
  // Loads a new record from the store instead of looking at farm, because the nest methods must
  // save by themselves.
  auto stored = game::DataManager::LoadDataWithDict<game::MergeGameData>("MergeGameData").hatchingEggDatas;
  ASSERT_EQ(stored.size(), 2u);  // every change was saved
  EXPECT_EQ(stored[0], (game::HatchingEggData{2, 3, t}));
  EXPECT_EQ(stored[1], (game::HatchingEggData{1, 4, t + engine::DateTime::kTicksPerSecond}));
  farm.RemoveNestData(2);
  // Nest 1 remains.
  EXPECT_EQ(game::DataManager::LoadDataWithDict<game::MergeGameData>("MergeGameData").hatchingEggDatas.size(), 1u);
}

}  // namespace
