// The shipped farm tuning: a row for every slime level, each paying out something a player
// can spend, the first slime at the shop's starting price, a hatching time for every egg a
// top level can lay, and building rows the hub can offer in order.
#include "game/data/config/GameConfig.h"
#include "game/data/config/MergeResCreateSO.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>

using game::MergeResCreateSO;

namespace {

TEST(FarmContent, TheShippedTuningIsComplete) {
  testing_support::TestWorld world;
  MergeResCreateSO::ResetInstance();
  game::GameConfig::ResetInstance();
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  EXPECT_EQ(world.log().Errors(), 0);

  ASSERT_EQ(static_cast<int>(so.mergeResList.size()), so.MaxSlimeLevel);
  for (int level = 1; level <= so.MaxSlimeLevel; ++level) {
    SCOPED_TRACE(level);
    const MergeResCreateSO::MergeResData* row = so.GetMergeResData(level);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->resType == game::ResType::Coin || row->resType == game::ResType::Diamond ||
                row->resType == game::ResType::Card);
    EXPECT_GT(row->baseCount, 0);
    EXPECT_GT(row->buySlimePrice, 0);
  }
  EXPECT_EQ(so.GetSlimePrice(1), game::GameConfig::Instance().mergeAddSlimePrice);

  std::set<int> hatchable;
  for (const auto& e : so.EggDatas) hatchable.insert(e.eggLevel);
  for (const auto& top : so.SlimeEggDatas)
    for (const auto& w : top.bornEggWeightList)
      if (w.weight > 0) {
        EXPECT_TRUE(hatchable.count(w.eggLevel)) << "top " << top.topLevel << " egg " << w.eggLevel;
      }
  for (int top = so.StartMergeLevel; top <= so.MaxSlimeLevel; ++top) EXPECT_NE(so.GetSlimeEggData(top), nullptr) << top;

  // The free farm sells level 1 only; the first upgrade needs a merge first.
  EXPECT_EQ(so.GetBuildingLevelData(1).maxSlimeLevel, 1);
  EXPECT_GE(so.GetBuildingLevelData(2).needMergeLevel, 2);
  for (const auto& b : so.MergeBuildingUpgrades) {
    EXPECT_GE(b.buildSkinNo, 1);
    EXPECT_LE(b.buildSkinNo, 5);
    EXPECT_LE(b.maxSlimeLevel, so.MaxSlimeLevel);
  }
  MergeResCreateSO::ResetInstance();
  game::GameConfig::ResetInstance();
}

}  // namespace
