// Farm slimes under the finger (through the main camera): dropping on equal slimes, on
// others and on nothing, walking in, the dustbin, and the automatic pairs.
#include "engine/nav/NavMeshAgent.h"
#include "engine/ui/ColliderPointer.h"
#include "game/ui/screens/skin/SlimeRecyclePanel.h"
#include "tests/game/base/farm/FarmFixture.h"
#include "tests/support/UiDriver.h"

namespace farm_test {
namespace {

class MergeSlimeTest : public FarmTest {
 protected:
  game::MergeSlime* OfLevel(int level, int skip = 0) {
    for (game::MergeSlime* s : Slimes())
      if (s->mergeLevel == level && skip-- == 0) return s;
    return nullptr;
  }
  // Places a slime where the test wants it, standing still.
  void Place(game::MergeSlime* s, const Vec3& at) {
    if (engine::NavMeshAgent* a = s->agent.Get()) a->Warp(at);
    s->transform().SetPosition(at);
    s->nextTarget = at;  // it stays until it wanders again
  }
  void OpenWith(std::vector<int> slimes) {
    Learnt();
    Store(std::move(slimes));
    Open();
    run->StepSeconds(0.2);
  }
};

TEST_F(MergeSlimeTest, ADropOnAnEqualSlimeMergesWithTheFirstTheCastFindsOtherwiseItIsPutDown) {
  OpenWith({2, 2, 2, 3, 1});
  game::MergeSlime* held = OfLevel(2);
  Place(OfLevel(2, 1), Vec3(-2, 0, 0));
  Place(OfLevel(2, 2), Vec3(-2.3f, 0, 0.2f));
  Place(OfLevel(3), Vec3(2, 0, 0));
  Place(OfLevel(1), Vec3(0, 0, -3));
  Place(held, Vec3(0, 0, 2));
  run->Step();

  DragTo(OfLevel(1), Vec3(2, 0, 0));  // onto another level: put down where it was dropped
  EXPECT_EQ(Levels(), (std::vector<int>{1, 2, 2, 2, 3}));
  EXPECT_NEAR(OfLevel(1)->transform().position().x, 2, 0.6f);
  EXPECT_FALSE(OfLevel(1)->isTouch);

  DragTo(held, Vec3(-2.1f, 0, 0.1f));  // onto two equal slimes at once: one merge
  run->Step();
  EXPECT_EQ(Levels(), (std::vector<int>{1, 2, 3, 3}));
  EXPECT_EQ(farm().mergeCount, 1);
  EXPECT_FALSE(farm().isTouch) << "the touch ended";

  game::MergeSlime* lone = OfLevel(2);
  DragTo(lone, Vec3(3, 0, -3));  // onto nothing
  run->Step();
  EXPECT_EQ(Levels(), (std::vector<int>{1, 2, 3, 3}));
  EXPECT_TRUE(lone->agent->enabled()) << "back on the mesh and wandering";
  // Put down far from the mesh, a slime lands at the origin.
  lone->transform().SetPosition(Vec3(80, 0, 80));
  lone->PutDown();
  EXPECT_LT(glm::length(lone->transform().position()), 0.6f);
  ExpectRecordMatchesFarm();
}

TEST_F(MergeSlimeTest, ASlimeWalkingInCanNeitherBePickedUpNorDropUntilItArrives) {
  OpenWith({});
  farm().AddNewSlime(4);
  game::MergeSlime* s = OfLevel(4);
  ASSERT_NE(s, nullptr);
  run->Step();
  Touch(engine::InputCommand::Down(0, ScreenOf(s)));
  EXPECT_FALSE(s->isTouch);
  Touch(engine::InputCommand::Up(0, ScreenOf(s)));
  EXPECT_EQ(s->_nextWaitTime, -1) << "no dropping timer while walking in";
  UntilSettled();
  run->Step();
  EXPECT_NE(s->_nextWaitTime, -1);
  Touch(engine::InputCommand::Down(0, ScreenOf(s)));
  EXPECT_TRUE(s->isTouch);
  Touch(engine::InputCommand::Up(0, ScreenOf(s)));
}

TEST_F(MergeSlimeTest, TheDustbinSellsForATenthOfThePriceButNeverTheTopLevel) {
  game.store().SetInt("MergeBuildingLevel", 3);
  game.store().SetInt("MergeTopLevel", 3);
  OpenWith({2, 3});
  const Vec3 bin = game::MergeControl::Find()->object().transform().Find("MergeDustbin")->position();
  game::GameData& data = game::GameData::Instance();
  data.SetResourceByType(game::ResType::Diamond, 0);

  DragTo(OfLevel(3), bin);  // the top level is put down
  EXPECT_EQ(Levels(), (std::vector<int>{2, 3}));
  EXPECT_FALSE(farm().recyclePanel->object().activeSelf());

  DragTo(OfLevel(2), bin);
  ASSERT_TRUE(farm().recyclePanel->object().activeSelf());
  EXPECT_EQ(farm().recyclePanel->Price, 10) << "a tenth of 100";
  testing_support::UiDriver ui(*run);
  ui.Click("SlimeRecyclePanel/Canvas/Panel/yesBtn");
  run->Step();
  EXPECT_EQ(Levels(), (std::vector<int>{3}));
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond), 10) << "credited as thrown";
  ExpectRecordMatchesFarm();
  Leave();
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(game::ResType::Diamond), 10);
}

TEST_F(MergeSlimeTest, AutomaticPairsTakeTheLowestLevelFirstAndStartEveryHalfSecond) {
  OpenWith({2, 2, 1, 1, 2, 2});
  game::MergeControl& f = farm();
  f.IsAutoMergeEnable = true;
  run->Step();
  ASSERT_NE(f.fromSlime.Get(), nullptr);
  EXPECT_EQ(f.fromSlime->mergeLevel, 1);
  EXPECT_TRUE(f.fromSlime->IsFirstAuto);
  EXPECT_FALSE(f.toSlime->IsFirstAuto);
  game::MergeSlime* firstWalker = f.fromSlime.Get();
  run->StepSeconds(0.3);
  EXPECT_EQ(f.fromSlime.Get(), firstWalker) << "at most one start per half second";
  ASSERT_TRUE(run->StepUntil([&] { return f.fromSlime.Get() != firstWalker && f.fromSlime.Get(); }, 60));
  EXPECT_EQ(f.fromSlime->mergeLevel, 2);
  // 1+1, then the five 2s pair two by two, then the two 3s: a 2 and a 4 are left.
  ASSERT_TRUE(run->StepUntil([&] { return Levels() == std::vector<int>{2, 4}; }, 60 * 40)) << ::testing::PrintToString(Levels());
  ExpectRecordMatchesFarm();
}

// Big slimes too: a pair must come within merging reach of each other whatever their size.
TEST_F(MergeSlimeTest, AutomaticPairsOfEveryLevelMeet) {
  for (int level : {1, 6, 12, 19}) {
    SCOPED_TRACE(level);
    OpenWith({level, level});
    Place(OfLevel(level), Vec3(-3, 0, -1));
    Place(OfLevel(level, 1), Vec3(3, 0, 1));
    run->Step();
    farm().IsAutoMergeEnable = true;
    EXPECT_TRUE(run->StepUntil([&] { return Levels() == std::vector<int>{level + 1}; }, 60 * 10)) << ::testing::PrintToString(Levels());
  }
}

TEST_F(MergeSlimeTest, AWalkerThatMergesTheHeldSlimeEndsTheTouch) {
  OpenWith({5, 5});
  game::MergeSlime* a = OfLevel(5);
  game::MergeSlime* b = OfLevel(5, 1);
  Place(a, Vec3(-2, 0, 0));
  Place(b, Vec3(2, 0, 0));
  run->Step();
  farm().IsAutoMergeEnable = true;
  run->Step();
  farm().IsAutoMergeEnable = false;
  ASSERT_TRUE(a->IsFirstAuto);
  Touch(engine::InputCommand::Down(0, ScreenOf(b)));  // the waiting partner is picked up
  ASSERT_TRUE(b->isTouch);
  ASSERT_TRUE(run->StepUntil([&] { return Levels() == std::vector<int>{6}; }, 60 * 20));
  EXPECT_FALSE(farm().isTouch);
  EXPECT_EQ((*run)->Service<engine::ColliderPointer>().pressed(), nullptr);
  Touch(engine::InputCommand::Up(0, Vec2(270, 480)));
  EXPECT_EQ(Levels(), std::vector<int>{6});
  ExpectRecordMatchesFarm();
}

}  // namespace
}  // namespace farm_test
