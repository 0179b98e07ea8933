// The shipped farm tuning: a row for every slime level, each paying out something a player
// can spend, the first slime at the shop's starting price, a hatching time for every egg a
// top level can lay, and building rows the hub can offer in order.
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Sprites.h"
#include "engine/physics/Collider.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeSlime.h"
#include "game/base/farm/SlimeShit.h"
#include "game/data/config/GameConfig.h"
#include "game/data/tables/SlimeLevelTemplate.h"
#include "game/data/types/GameConstant.h"
#include "game/data/config/MergeResCreateSO.h"

#include "tests/support/GameHarness.h"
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

TEST(FarmContent, EveryLevelHasItsSlimeDroppingIconAndNameAndTheFarmSceneItsParts) {
  testing_support::GameHarness game;
  game.store().SetInt("MergeBuildingLevel", 3);  // the dustbin and the sweeper are there
  game.store().SetInt("MergeTopLevel", 5);
  auto run = game.NewRun();
  testing_support::TestWorld& world = *run;
  MergeResCreateSO::ResetInstance();
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  engine::World::InstantiateOptions o;
  o.active = false;  // the build alone
  for (int level = 1; level <= so.MaxSlimeLevel; ++level) {
    SCOPED_TRACE(level);
    engine::SceneObject* slime = world->Instantiate(std::string(game::MergeControl::kSlimePrefix) + std::to_string(level), o);
    ASSERT_NE(slime, nullptr);
    auto* s = slime->GetComponent<game::MergeSlime>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mergeLevel, level);
    EXPECT_EQ(slime->layer(), game::GameConstant::LayerMask_Player());
    EXPECT_NE(slime->GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(slime->GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_TRUE(s->modelTrans && s->levelTmp && s->tipRenderer && s->emojiAnimator && !s->happyEmojiList.empty());
    engine::SceneObject* shit = world->Instantiate(std::string(game::SlimeShit::kPrefix) + std::to_string(level), o);
    ASSERT_NE(shit, nullptr);
    EXPECT_NE(shit->GetComponent<game::SlimeShit>(), nullptr);
    EXPECT_EQ(shit->layer(), game::GameConstant::LayerMask_Collect);
    EXPECT_TRUE(world->Service<engine::Sprites>().Exists(std::string(game::MergeControl::kShopIconPrefix) + std::to_string(level)));
    const game::SlimeLevelTemplate* row = game::SlimeLevelTemplate::Tem(std::to_string(level));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->slimeName, nullptr);
  }
  EXPECT_TRUE(world->resources().Exists(game::MergeControl::kMergeEffect));
  EXPECT_TRUE(world->resources().Exists(game::SlimeShit::kBoomEffect));

  world.LoadScene("MergeScene");
  for (const char* path : {"MergeControl", "MergeControl/SlimeRoot", "MergeControl/ShitRoot", "MergeControl/EggRoot",
                           "MergeControl/BornPath1", "MergeControl/BornPath2", "MergeControl/ShowSlimeStandPoint",
                           "MergeControl/MergeDustbin/dustbinTrigger", "MergeControl/MergeSweep", "LootControl",
                           "MergeUI/Canvas/HomeBtn", "MergeUI/Canvas/BuySlimeBtn"})
    EXPECT_NE(world->Find(path), nullptr) << path;
  auto* farm = world->Find("MergeControl")->GetComponent<game::MergeControl>();
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(farm->bornPath.size(), 2u);
  EXPECT_TRUE(farm->surface && farm->recyclePanel && farm->showSlimeStandPoint && farm->buySlimeBtn);
  EXPECT_EQ(world->Find("MergeControl/MergeDustbin/dustbinTrigger")->layer(), game::GameConstant::LayerMask_Enemy());
  EXPECT_EQ(world.log().Errors(), 0);
  MergeResCreateSO::ResetInstance();
}

}  // namespace
