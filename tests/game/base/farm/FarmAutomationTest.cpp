// The farm's automations, on by themselves for the visit from a top level above 4, and the
// farm building's look on the farm and in the hub.
#include "engine/anim/Animator.h"
#include "game/base/farm/AutoCollectBtn.h"
#include "game/base/farm/AutoMergeBtn.h"
#include "game/base/farm/MergeBuildingLevel.h"
#include "game/base/farm/MergeSweep.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

// The values 4 and 5 sit on either side of the limit, so one round proves the automations stay off
// and the next that they come on.
TEST_F(FarmTest, AutomationsSwitchOnForTheVisitOnlyAboveTopLevelFour) {
  for (const int top : {4, 5}) {
    SCOPED_TRACE(top);
    // Wipes what the round before saved, so level 5 doesn't start from the farm that level 4 left
    // behind.
    game.store().DeleteAll();
    TopLevel(top);
    Store({2, 3, 2, 3});
    Open();
    run->Step();
    // The `true` makes the search include inactive objects. Without it the lookups would find
    // nothing at level 4, where all three are expected to be switched off.
    auto* collect = world().FindObjectOfType<game::AutoCollectBtn>(true);
    auto* merge = world().FindObjectOfType<game::AutoMergeBtn>(true);
    auto* sweep = world().FindObjectOfType<game::MergeSweep>(true);
    ASSERT_TRUE(collect && merge && sweep);
    const bool on = top > 4;
    EXPECT_EQ(collect->object().activeSelf(), on);
    EXPECT_EQ(merge->object().activeSelf(), on);
    EXPECT_EQ(sweep->object().activeSelf(), on);
    EXPECT_EQ(farm().IsAutoMergeEnable, on);
    EXPECT_EQ(sweep->sweeping, on);
    if (on) {
      EXPECT_TRUE(collect->activeGo->activeSelf());
      EXPECT_FALSE(collect->notActiveGo->activeSelf());
      EXPECT_FALSE(merge->btn->interactable);
      EXPECT_FALSE(merge->TimeTxt->object().activeSelf());
    }
    run->StepSeconds(20);
    // With the automations on, 2+2 gives a 3 and 3+3 gives a 4. Whichever pair goes first the end
    // is {3, 4}: merging the 2s first leaves three 3s, of which two merge. When off, the four
    // slimes stay, listed sorted.
    EXPECT_EQ(Levels(), (on ? std::vector<int>{3, 4} : std::vector<int>{2, 2, 3, 3})) << "pairs merge alone only when on";
  }
}

TEST_F(FarmTest, TheFarmBuildingShowsTheLookOfItsLevelAndHopsOnABuy) {
  Learnt();
  game.store().SetInt("MergeBuildingLevel", 3);
  // Enough for the purchase below: a level 3 building opens its shop at level 4, which costs 400.
  game::GameData::Instance().SetResourceByType(game::GameConstant::ResType::Diamond, 1000);
  Open();
  auto* look = world().FindObjectOfType<game::MergeBuildingLevel>(true);
  ASSERT_TRUE(look);
  EXPECT_EQ(look->currentSkinNo, 3);
  // The list counts from 0 and levels from 1, so level 3 is entry 2, and the other four looks must
  // be hidden.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(look->buildingList[static_cast<size_t>(i)]->activeSelf(), i == 2) << i;
  engine::Animator* house = world().Find("MergeControl/FarmBuilding/Look3/house")->GetComponent<engine::Animator>();
  // The farm must hold the animator of the look on show, or the hop would play on a hidden house.
  ASSERT_EQ(farm().BuyNewSlimeAnimator.Get(), house);
  run->StepSeconds(0.2);
  farm().BuyNewSlime();
  run->Step();
  EXPECT_TRUE(house->IsInState("Buy"));
}

TEST_F(FarmTest, TheHubBuildingSwapsItsLookOnceWithOneFireworkWhenItsLevelRises) {
  // A run of its own, because the fixture's Open() would load the farm scene instead of the hub.
  auto hub = game.NewRun();
  hub->LoadScene("Mainbase");
  hub->Step();
  auto* look = hub->world().FindObjectOfType<game::MergeBuildingLevel>(true);
  ASSERT_TRUE(look);
  // The hub may show the farm building closed: the look works all the same.
  for (engine::Transform* t = &look->transform(); t; t = t->parent()) t->object().SetActive(true);
  // Counts direct children whose name starts with "Firework"; rfind from position 0 matches only a
  // prefix, and each match adds 1.
  auto fireworks = [&] {
    int n = 0;
    for (engine::Transform* c : look->transform().children()) n += c->object().name().rfind("Firework", 0) == 0;
    return n;
  };
  EXPECT_EQ(look->currentLevel, 1);
  EXPECT_EQ(look->levelText->text, "Lv.1");
  game::EventManager::TriggerEvent(game::EventNames::EVENT_BUILDING_LEVELUP);
  EXPECT_EQ(fireworks(), 0) << "no change, nothing";
  game::GameData::Instance().SetMergeBuildingLevel(2);
  // Two events for one rise: the first moves the look from 1 to 2, the second finds nothing left
  // to change. No frame runs before the count, so it shows what the events themselves added.
  game::EventManager::TriggerEvent(game::EventNames::EVENT_BUILDING_LEVELUP);
  game::EventManager::TriggerEvent(game::EventNames::EVENT_BUILDING_LEVELUP);
  EXPECT_EQ(fireworks(), 1);
  EXPECT_EQ(look->levelText->text, "Lv.2");
  EXPECT_FALSE(look->buildingList[0]->activeSelf());
  EXPECT_TRUE(look->buildingList[1]->activeSelf());
}

}  // namespace
}  // namespace farm_test
