// The shipped farm tuning: a row for every slime level, each paying out something a player
// can spend, the first slime at the shop's starting price, a hatching time for every egg a
// top level can lay, and building rows the hub can offer in order.
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/Sprites.h"
#include "engine/physics/Collider.h"
#include "engine/anim/Animator.h"
#include "engine/core/Layers.h"
#include "game/base/farm/AutoCollectBtn.h"
#include "game/base/farm/AutoMergeBtn.h"
#include "game/base/farm/MergeBuildingLevel.h"
#include "game/base/farm/MergeControl.h"
#include "game/base/farm/MergeGuide.h"
#include "game/base/farm/MergeGuideHand.h"
#include "game/base/farm/SlimeEgg.h"
#include "game/base/farm/SlimeNest.h"
#include "game/data/tables/StringTemplate.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/core/QuindleUtils.h"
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

// Both settings objects are shared between tests, so they are reset before use and again at the
// end. The reset at the start matters even so: a test that stops at a failed ASSERT does not reach
// its last lines.
TEST(FarmContent, TheShippedTuningIsComplete) {
  testing_support::TestWorld world;
  MergeResCreateSO::ResetInstance();
  game::GameConfig::ResetInstance();
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  EXPECT_EQ(world.log().Errors(), 0);

  // Stops here on a wrong row count, before the loop asks for levels that may not be there.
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
  // The starting price is kept in two places, the level 1 row and the game config, so a change to
  // one has to be made in the other.
  EXPECT_EQ(so.GetSlimePrice(1), game::GameConfig::Instance().mergeAddSlimePrice);

  // The egg levels with a hatching entry. Each egg a top level can lay must be among them; a
  // weight of 0 means it is not laid, so a row listing egg 4 at weight 0 needs no entry for egg 4.
  std::set<int> hatchable;
  for (const auto& e : so.EggDatas) hatchable.insert(e.eggLevel);
  for (const auto& top : so.SlimeEggDatas)
    for (const auto& w : top.bornEggWeightList)
      if (w.weight > 0) {
        EXPECT_TRUE(hatchable.count(w.eggLevel)) << "top " << top.topLevel << " egg " << w.eggLevel;
      }
  // Egg data is required from StartMergeLevel upward. Lower top levels may go without.
  for (int top = so.StartMergeLevel; top <= so.MaxSlimeLevel; ++top) EXPECT_NE(so.GetSlimeEggData(top), nullptr) << top;

  // The free farm sells level 1 only; the first upgrade needs a merge first.
  EXPECT_EQ(so.GetBuildingLevelData(1).maxSlimeLevel, 1);
  EXPECT_GE(so.GetBuildingLevelData(2).needMergeLevel, 2);
  // The skin number is 1-based and picks one of the five looks that the last test finds in the
  // scenes, so 6 would have no look to show. The slime cap must stay within the levels that have a
  // row.
  for (const auto& b : so.MergeBuildingUpgrades) {
    EXPECT_GE(b.buildSkinNo, 1);
    EXPECT_LE(b.buildSkinNo, 5);
    EXPECT_LE(b.maxSlimeLevel, so.MaxSlimeLevel);
  }
  MergeResCreateSO::ResetInstance();
  game::GameConfig::ResetInstance();
}

// First builds the pieces of each level on their own, then loads the farm scene and looks up its
// fixed parts. The store is filled before NewRun, so the run starts from that save.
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
    // The level is appended without padding, so level 3 looks for the prefix followed by "3".
    engine::SceneObject* slime = world->Instantiate(std::string(game::MergeControl::kSlimePrefix) + std::to_string(level), o);
    ASSERT_NE(slime, nullptr);
    auto* s = slime->GetComponent<game::MergeSlime>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mergeLevel, level);
    // Despite its name, the constant is compared with a layer index here, not used as a bit mask.
    EXPECT_EQ(slime->layer(), game::GameConstant::LayerMask_Player());
    EXPECT_NE(slime->GetComponent<engine::Collider>(), nullptr);
    EXPECT_NE(slime->GetComponent<engine::NavMeshAgent>(), nullptr);
    EXPECT_TRUE(s->modelTrans && s->levelTmp && s->tipRenderer && s->emojiAnimator && !s->happyEmojiList.empty());
    engine::SceneObject* shit = world->Instantiate(std::string(game::SlimeShit::kPrefix) + std::to_string(level), o);
    ASSERT_NE(shit, nullptr);
    EXPECT_NE(shit->GetComponent<game::SlimeShit>(), nullptr);
    EXPECT_EQ(shit->layer(), game::GameConstant::LayerMask_Collect);
    EXPECT_TRUE(world->Service<engine::Sprites>().Exists(std::string(game::MergeControl::kShopIconPrefix) + std::to_string(level)));
    // This table is keyed by text, so the level is turned into a string first.
    const game::SlimeLevelTemplate* row = game::SlimeLevelTemplate::Tem(std::to_string(level));
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->slimeName, nullptr);
  }
  EXPECT_TRUE(world->resources().Exists(game::MergeControl::kMergeEffect));
  EXPECT_TRUE(world->resources().Exists(game::SlimeShit::kBoomEffect));

  world.LoadScene("MergeScene");
  // Parts are found by their full path, so renaming or moving one in the scene breaks this list.
  // No step is run after loading, so this sees the scene as it stands before its first frame.
  for (const char* path : {"MergeControl", "MergeControl/SlimeRoot", "MergeControl/ShitRoot", "MergeControl/EggRoot",
                           "MergeControl/BornPath1", "MergeControl/BornPath2", "MergeControl/ShowSlimeStandPoint",
                           "MergeControl/MergeDustbin/dustbinTrigger", "MergeControl/MergeSweep", "LootControl",
                           "MergeUI/Canvas/HomeBtn", "MergeUI/Canvas/BuySlimeBtn"})
    EXPECT_NE(world->Find(path), nullptr) << path;
  auto* farm = world->Find("MergeControl")->GetComponent<game::MergeControl>();
  ASSERT_NE(farm, nullptr);
  EXPECT_EQ(farm->bornPath.size(), 2u);
  EXPECT_TRUE(farm->surface && farm->recyclePanel && farm->showSlimeStandPoint && farm->buySlimeBtn);
  // The dustbin's trigger sits on the enemy layer although it is no enemy; moving it to another
  // layer breaks this expectation.
  EXPECT_EQ(world->Find("MergeControl/MergeDustbin/dustbinTrigger")->layer(), game::GameConstant::LayerMask_Enemy());
  EXPECT_EQ(world.log().Errors(), 0);
  MergeResCreateSO::ResetInstance();
}

// An animator of an object not yet woken reads its controller on demand.
engine::Animator* Loaded(engine::Animator* a) {
  // An animator that already has its data is left alone, and null passes through for the caller to
  // assert on. The name is copied so that SetController is not handed the animator's own field
  // while it works on it.
  if (a && !a->controllerData()) a->SetController(std::string(a->controller));
  return a;
}

// Checks the eggs as inactive templates, then the nests, the lesson and the automations in the
// farm scene, and last the building looks in both scenes. The farm scene must still be loaded when
// the looks loop begins.
TEST(FarmContent, EveryEggLevelHasItsModelAndTheFarmItsNestsLessonAutomationsAndLooks) {
  testing_support::GameHarness game;
  game.store().SetInt("MergeTopLevel", 5);
  game.store().SetInt("MergeNestCount", 8);
  auto run = game.NewRun();
  testing_support::TestWorld& world = *run;
  MergeResCreateSO::ResetInstance();
  const MergeResCreateSO& so = MergeResCreateSO::Instance();
  engine::World::InstantiateOptions o;
  o.active = false;
  for (int level = 1; level <= so.MaxSlimeLevel; ++level) {
    SCOPED_TRACE(level);
    engine::SceneObject* go = world->Instantiate(std::string(game::SlimeEgg::kPrefix) + std::to_string(level), o);
    ASSERT_NE(go, nullptr);
    auto* egg = go->GetComponent<game::SlimeEgg>();
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(egg->eggLevel, level);
    EXPECT_NE(go->GetComponent<engine::Collider>(), nullptr);
    // The references are tested as one condition, so a failure prints the whole expression and not
    // which of them is unset. The two groups that follow work the same way.
    EXPECT_TRUE(egg->modelTrans && egg->levelTmp && egg->hatchingTimeTmp && egg->hatchingTimeGo && egg->tipRenderer && egg->mergeTipGo);
    EXPECT_TRUE(egg->hatchingSlow && egg->hatchingFast && egg->hatched);
    EXPECT_TRUE(egg->speedUpLeftPopGo && egg->speedUpRightPopGo && egg->cardPriceText && egg->cardPriceRightText);
    EXPECT_TRUE(egg->speedUpBtn && egg->speedUpRightBtn && egg->cardSpeedUpBtn && egg->cardSpeedUpRightBtn && egg->freeSpeedUpBtn &&
                egg->freeSpeedUpRightBtn && egg->hiddenBtn && egg->hiddenRightBtn);
    // The egg was built inactive, so its controller has to be read here before its parameters can
    // be asked for.
    auto* animator = Loaded(go->GetComponent<engine::Animator>());
    ASSERT_NE(animator, nullptr);
    for (const char* p : {"Hatching", "FastHatching", "Hatched"}) EXPECT_TRUE(animator->HasParameter(p)) << p;
  }

  world.LoadScene("MergeScene");
  world.Step();
  auto* farm = world->Find("MergeControl")->GetComponent<game::MergeControl>();
  // Nests are named from 1, and the number in the object's name must agree with its nestNo field.
  for (int n = 1; n <= game::SlimeNest::kMaxNests; ++n) {
    SCOPED_TRACE(n);
    engine::SceneObject* go = world->Find("MergeControl/EggRoot/nest" + std::to_string(n));
    ASSERT_NE(go, nullptr);
    auto* nest = go->GetComponent<game::SlimeNest>();
    ASSERT_NE(nest, nullptr);
    EXPECT_EQ(nest->nestNo, n);
    // The price climbs by 25 a nest and the first is free: nest 1 costs 0, nest 2 costs 25 and
    // nest 5 costs 100.
    EXPECT_EQ(nest->cardPrice, 25 * (n - 1));
    EXPECT_TRUE(nest->HatchPlaceGo && nest->lockRootGo && nest->buyPopGo && nest->priceText && nest->tipRenderer && nest->mergeTipGo);
    ASSERT_TRUE(nest->OutPath);
    // A way out needs a start and an end, so a path of one node is not enough.
    EXPECT_GE(nest->OutPath->NodeCount(), 2);
    // Drops find it on "Obstacle", a dragged egg on "Collect".
    EXPECT_EQ(go->layer(), engine::Layers::NameToLayer("Obstacle"));
    // One and the same collider has to be on the collect layer and be a trigger. A trigger on
    // another layer beside a solid collider on this one does not count.
    bool collect = false;
    for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true))
      collect = collect || (c->object().layer() == game::GameConstant::LayerMask_Collect && c->isTrigger());
    EXPECT_TRUE(collect);
  }
  game::MergeGuide* guide = farm->mergeGuide.Get();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->touchGuideGo && guide->dragGuideGo && guide->collectGuideGo && guide->eggGuideGo && guide->collectEggGuideGo &&
              guide->eggArrowGo && guide->guideHand);
  // The hand may not have woken yet, so its animator goes through Loaded before its states are
  // looked up.
  auto* handAnimator = Loaded(guide->guideHand->animator.Get());
  ASSERT_NE(handAnimator, nullptr);
  EXPECT_TRUE(handAnimator->HasState("Touch") && handAnimator->HasState("Drag"));
  EXPECT_TRUE(guide->guideHand->slimeRoot && guide->guideHand->eggRoot);
  // The lesson's lines are looked up by key in the string table, so renaming a key there fails
  // here.
  for (const char* key : {"MergeGuide:Touch", "MergeGuide:Drag", "MergeGuide:Collect", "MergeGuide:Egg", "MergeGuide:CollectEgg"})
    EXPECT_NE(game::StringTemplate::Tem(std::string_view(key)), nullptr) << key;
  EXPECT_NE(world->FindObjectOfType<game::AutoCollectBtn>(true), nullptr);
  EXPECT_NE(world->FindObjectOfType<game::AutoMergeBtn>(true), nullptr);

  // A look with its "house" for every building row, on the farm and in the hub.
  for (const char* scene : {"MergeScene", "Mainbase"}) {
    SCOPED_TRACE(scene);
    // The farm scene is already loaded on the first pass, so a load is needed for the hub alone.
    // The name is wrapped in a string because comparing two char pointers would compare addresses.
    if (std::string(scene) == "Mainbase") world.LoadScene(scene);
    auto* looks = world->FindObjectOfType<game::MergeBuildingLevel>(true);
    ASSERT_NE(looks, nullptr);
    ASSERT_EQ(looks->buildingList.size(), 5u);
    for (const auto& row : so.MergeBuildingUpgrades) {
      ASSERT_GE(row.buildSkinNo, 1);
      ASSERT_LE(row.buildSkinNo, 5);
      // Skin 1 is entry 0 and skin 5 is entry 4, the last. The two ASSERTs above keep the index
      // inside the list, since a skin of 0 would wrap to a huge size_t.
      engine::SceneObject* look = looks->buildingList[static_cast<size_t>(row.buildSkinNo - 1)].Get();
      ASSERT_NE(look, nullptr);
      engine::SceneObject* house = game::QuindleUtils::FindGameObjectByNameInAllChildren(&look->transform(), "house");
      ASSERT_NE(house, nullptr);
      // The animator belongs to the house, not to the look around it. A look that is not showing
      // may not have woken, hence Loaded.
      auto* a = Loaded(house->GetComponent<engine::Animator>());
      ASSERT_NE(a, nullptr);
      EXPECT_TRUE(a->HasParameter("Buy"));
    }
  }
  EXPECT_TRUE(world->resources().Exists(game::MergeBuildingLevel::kFirework));
  EXPECT_EQ(world.log().Errors(), 0);
  // Reset last, because so refers to the shared instance and is read up to the looks loop.
  MergeResCreateSO::ResetInstance();
}

}  // namespace
