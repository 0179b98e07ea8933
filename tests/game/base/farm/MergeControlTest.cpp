// The farm controller: the starter slimes and the pocket, merging, the shop and the home
// button's dot.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

// Checks the arrivals step by step: 1.05 s is just past one arrival, 2.1 s just past two.
TEST_F(FarmTest, AFirstVisitWalksTwoStartersInOnePerSecondAndOnlyThenAllowsDragging) {
  Open();
  EXPECT_FALSE(farm().CanMerge) << "nothing can be dragged until the pocket is empty";
  EXPECT_EQ(game::GameData::Instance().GetMergeInPocketData().slimeLevelList, (std::vector<int>{1, 1}));
  run->StepSeconds(1.05);
  EXPECT_EQ(Slimes().size(), 1u);
  EXPECT_FALSE(Slimes()[0]->CanMerge) << "walking in";
  EXPECT_EQ(Stored().slimeLevelList, (std::vector<int>{1}));
  // One slime on the farm and one in the pocket still add up to the two starters. If the two
  // records were saved apart, a stop in between could lose or double a slime.
  EXPECT_EQ(game::DataManager::LoadData<game::MergeGameData>("MergeInPocket").slimeLevelList, (std::vector<int>{1}))
      << "the pocket and the farm move in one step";
  run->StepSeconds(1.05);
  EXPECT_EQ(Levels(), (std::vector<int>{1, 1}));
  // Both slimes are listed by now, but being listed isn't enough: dragging stays off until
  // UntilSettled sees every slime's CanMerge and the farm's own turn true.
  EXPECT_FALSE(farm().CanMerge);
  UntilSettled();
  EXPECT_TRUE(farm().CanMerge);
  EXPECT_TRUE(game::DataManager::LoadData<game::MergeGameData>("MergeInPocket").slimeLevelList.empty());
  ExpectRecordMatchesFarm();
}

TEST_F(FarmTest, StartersComeOnlyWhileTheLessonIsDueAndTheFarmAndPocketHoldAtMostOne) {
  struct Case {
    std::vector<int> farm, pocket;
    bool learnt;
    std::vector<int> after;
  } cases[] = {
      {{}, {}, false, {1, 1}},
      {{3}, {}, false, {1, 1, 3}},
      {{3}, {2}, false, {2, 3}},
      {{}, {}, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.farm) + " + " + ::testing::PrintToString(c.pocket));
    game.store().DeleteAll();
    Store(c.farm, {}, c.pocket);
    if (c.learnt) Learnt();
    Open();
    // Long enough for two arrivals at one per second; Levels() also counts slimes that are still
    // walking in.
    run->StepSeconds(4);
    EXPECT_EQ(Levels(), c.after);
  }
}

TEST_F(FarmTest, ABatchPocketArrivesAtOnce) {
  Learnt();
  Store({}, {}, {2, 3, 3});
  Open();
  // Set after Open() has run only the first frame, which is still ahead of the first arrival. One
  // at a time, the 1.1 s below would bring in a single slime rather than three.
  farm().isBatchAddSlimes = true;
  run->StepSeconds(1.1);
  EXPECT_EQ(Levels(), (std::vector<int>{2, 3, 3}));
  EXPECT_TRUE(game::GameData::Instance().GetMergeInPocketData().slimeLevelList.empty());
  ExpectRecordMatchesFarm();
}

TEST_F(FarmTest, MergesOnlyTwoListedEqualSlimesBelowTheTopLevelAndEachOnlyOnce) {
  Learnt();
  Store({19, 19, 20, 20, 4, 5, 3, 3, 3});
  Open();
  run->StepSeconds(0.2);
  // Finds the slime of a level after passing over `skip` others of it. The && lowers `skip` only
  // on a level match, so first(3, 2) is the third 3.
  auto first = [&](int level, int skip = 0) {
    for (game::MergeSlime* s : Slimes())
      if (s->mergeLevel == level && skip-- == 0) return s;
    // The cast gives both returns the same type, which a lambda without a declared return type
    // needs.
    return static_cast<game::MergeSlime*>(nullptr);
  };
  game::MergeControl& f = farm();
  f.MergeSlime(first(20), first(20, 1));  // the top level never merges
  f.MergeSlime(first(4), first(5));       // unequal
  f.MergeSlime(first(3), first(3));       // the same slime
  run->Step();
  EXPECT_EQ(Levels(), (std::vector<int>{3, 3, 3, 4, 5, 19, 19, 20, 20}));
  EXPECT_EQ(f.mergeCount, 0);

  // One partner asked twice in one frame (a drop and a walker): one merge.
  game::MergeSlime *a = first(3), *b = first(3, 1), *c = first(3, 2);
  // The first call uses up a and b, so the second must be refused although b may still be at hand,
  // and c stays a 3. With the 19s merged too, nine slimes become seven.
  f.MergeSlime(a, b);
  f.MergeSlime(c, b);
  f.MergeSlime(first(19), first(19, 1));
  run->Step();
  EXPECT_EQ(Levels(), (std::vector<int>{3, 4, 4, 5, 20, 20, 20}));
  EXPECT_EQ(f.mergeCount, 2);
  EXPECT_EQ(game::GameData::Instance().GetMergeTopLevel(), 20);
  EXPECT_EQ(game::GameData::Instance().GetSlimeSkinNo(), 20) << "a new top level is the skin";
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish("Process_FinishLearnMerge"));
  EXPECT_EQ(DroppingLevels(), (std::vector<int>{4, 20})) << "each merge drops one of the new level";
  ExpectRecordMatchesFarm();
}

TEST_F(FarmTest, TheShopSellsWithinTheBuildingLevelForDiamondsAndSpendsNothingWhenShort) {
  Learnt();
  game.store().SetInt("MergeBuildingLevel", 3);  // up to level 4 for sale
  Open();
  game::MergeControl& f = farm();
  EXPECT_EQ(f.topBuySlimeLevel, 4);
  EXPECT_EQ(f.currentBuySlimeLevel, 4) << "the shop opens at its highest level";
  auto shown = [](const engine::Ref<engine::Button>& b) { return b->object().activeSelf(); };
  EXPECT_TRUE(shown(f.buyLevelDownBtn));
  EXPECT_FALSE(shown(f.buyLevelUpBtn));
  // Three presses go from 4 to 1; the other two push against the lower bound. The loop upwards
  // does the same at 4.
  for (int i = 0; i < 5; ++i) {
    f.BuyLevelDown();
    run->StepSeconds(0.15);
  }
  EXPECT_EQ(f.currentBuySlimeLevel, 1) << "never below 1";
  EXPECT_FALSE(shown(f.buyLevelDownBtn));
  EXPECT_EQ(f.buySlimeDiamondText->text, "50");
  for (int i = 0; i < 5; ++i) {
    f.BuyLevelUp();
    run->StepSeconds(0.15);
  }
  EXPECT_EQ(f.currentBuySlimeLevel, 4) << "never above the building's limit";
  EXPECT_FALSE(shown(f.buyLevelUpBtn));
  EXPECT_EQ(f.buySlimeDiamondText->text, "400");
  EXPECT_EQ(f.buyLevelText->text, "Lv.4");

  game::GameData& data = game::GameData::Instance();
  // One diamond short of the level 4 price: the refused purchase must add no slime and leave all
  // 399.
  data.SetResourceByType(game::ResType::Diamond, 399);
  f.BuyNewSlime();
  run->StepSeconds(0.15);
  EXPECT_TRUE(Slimes().empty());
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond), 399);
  data.SetResourceByType(game::ResType::Diamond, 400);
  f.BuyNewSlime();
  run->Step();
  EXPECT_EQ(Levels(), (std::vector<int>{4}));
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond), 0);
  ExpectRecordMatchesFarm();
}

TEST_F(FarmTest, TheHomeDotShowsWhenThereIsNothingToDo) {
  Learnt();
  struct Case {
    int diamonds;
    std::vector<int> slimes;
    bool dot;
  } cases[] = {{49, {1, 2}, true}, {50, {1, 2}, false}, {49, {2, 2}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diamonds);
    Store(c.slimes);
    Open();
    game::GameData::Instance().SetResourceByType(game::ResType::Diamond, c.diamonds);
    // Asked for directly, since the diamonds were set only after the farm had opened.
    farm().CheckHomeBtnRedDot();
    EXPECT_EQ(farm().HomeBtnRedDot->activeSelf(), c.dot);
  }
}

}  // namespace
}  // namespace farm_test
