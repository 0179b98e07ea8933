// Droppings: a finger across them, their payout (credited as thrown, flown in pieces), the
// finger and the sweeper together, types that pay nothing, restored droppings, the sweeper.
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/base/farm/MergeSweep.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/loot/LootRes.h"
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

using R = game::GameConstant::ResType;

// OpenLearnt brings up a farm with chosen slimes and droppings. The tests then collect by touch,
// by a direct call or by the sweeper, and compare coins, collect count and saved record.
class SlimeShitTest : public FarmTest {
 protected:
  // Past the merge and egg lessons, which hold the droppings back while they run.
  void OpenLearnt(std::vector<int> slimes = {}, std::vector<int> droppings = {}) {
    Learnt();
    // The flags and the stored farm are written before Open, so the farm already finds the lessons
    // done when it starts.
    game.store().SetInt("Process_FinishGetEgg", 1);
    Store(std::move(slimes), std::move(droppings));
    Open();
    run->StepSeconds(0.2);
  }
  int Coins() { return game::GameData::Instance().GetResourceByType(R::Coin); }
  // Passing true includes inactive objects. Without it the sweeper could not be found at top level
  // 4, where the test expects it to exist but be switched off.
  game::MergeSweep* Sweeper() { return world().FindObjectOfType<game::MergeSweep>(true); }
};

// Five droppings worth 5 coins each lie 1.5 apart, from x = -3 to 3. The finger starts and ends
// beyond the row, so both the count of 5 and the 25 coins fail if one is missed or paid twice.
TEST_F(SlimeShitTest, AFingerSlidAcrossARowCollectsEachDroppingOnce) {
  OpenLearnt();
  for (int i = 0; i < 5; ++i) game::SlimeShit::Create(1, R::Coin, 5, Vec3(-3 + 1.5f * i, 0, -2));
  // Saving puts the hand-made droppings into the record, so the comparison at the end also shows
  // that collecting took them out again.
  farm().SaveData();
  run->Step();
  ASSERT_EQ(Droppings().size(), 5u);
  Touch(engine::InputCommand::Down(0, ScreenOf(Vec3(-4.5f, 0, -2))));
  // Moves are 0.75 apart, half the spacing of the droppings. Every second one from i = 2 to i = 10
  // lands on a dropping's centre: i = 2 gives -4.5 + 1.5 = -3.
  for (int i = 0; i <= 12; ++i) Touch(engine::InputCommand::Move(0, ScreenOf(Vec3(-4.5f + 0.75f * i, 0, -2))));
  Touch(engine::InputCommand::Up(0, ScreenOf(Vec3(4.5f, 0, -2))));
  EXPECT_TRUE(Droppings().empty());
  EXPECT_EQ(farm().collectCount, 5);
  EXPECT_EQ(Coins(), 25);
  ExpectRecordMatchesFarm();
}

// Payment and flight are separate: the coins are credited inside Collect, and the flying pieces
// only show them. Leaving mid-flight must therefore lose nothing, and coming back must add
// nothing.
TEST_F(SlimeShitTest, TwentyFiveCoinsArePaidAsThrownAndFlyInPiecesThatAddUp) {
  OpenLearnt();
  game::SlimeShit* shit = game::SlimeShit::Create(3, R::Coin, 25, Vec3(1, 0, 1));
  run->Step();
  shit->Collect();
  EXPECT_EQ(Coins(), 25) << "credited before anything lands";
  int sum = 0, pieces = 0;
  for (game::LootRes* r : world().FindObjectsOfType<game::LootRes>()) {
    sum += r->Price;
    ++pieces;
    EXPECT_TRUE(r->paidOnThrow);
  }
  // Ten pieces cannot share 25 in equal whole numbers, so the sum below guards the remainder.
  EXPECT_EQ(pieces, 10);
  EXPECT_EQ(sum, 25);
  Leave();  // home at once: nothing is lost
  auto next = game.NewRun();
  // Read in a new run before the farm is opened again, so the 25 must have been saved, not merely
  // held in memory.
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Coin), 25);
  // The helper run is let go before Open starts the farm once more.
  next.reset();
  Open();
  run->StepSeconds(3);
  EXPECT_EQ(Coins(), 25) << "and nothing is paid twice";
}

TEST_F(SlimeShitTest, ThrownPiecesFlyToTheFarmsOneLootControlAndAreGone) {
  OpenLearnt();
  // The farm wakes before the scene's own loot controller: it must still be the one that
  // pulls the pieces, else they lie on the ground for ever.
  EXPECT_EQ(world().FindObjectsOfType<game::LootControl>(true).size(), 1u);
  game::SlimeShit* shit = game::SlimeShit::Create(3, R::Coin, 25, Vec3(1, 0, 1));
  run->Step();
  shit->Collect();
  ASSERT_FALSE(world().FindObjectsOfType<game::LootRes>().empty());
  run->StepSeconds(4);
  // Inactive pieces are searched too, so a piece that was only hidden on arrival would still fail
  // this check. The balance stays at 25 because landing pays nothing more.
  EXPECT_TRUE(world().FindObjectsOfType<game::LootRes>(true).empty());
  EXPECT_EQ(Coins(), 25);
}

// The finger and the sweeper take the same dropping with no frame between them. It must pay 10,
// not 20, and count once. The map dropping counts as collected too, which makes 2, but adds no
// resource.
TEST_F(SlimeShitTest, TheFingerAndTheSweeperTogetherPayOnceAndAMapPaysNothing) {
  game.store().SetInt("MergeTopLevel", 5);
  OpenLearnt({5});
  game::SlimeShit* coin = game::SlimeShit::Create(2, R::Coin, 10, Vec3(0, 0, 0));
  game::SlimeShit* map = game::SlimeShit::Create(2, R::Map, 10, Vec3(2, 0, 0));
  run->Step();
  game::MergeSweep* sweep = Sweeper();
  ASSERT_NE(sweep, nullptr);
  sweep->Active();
  // The collider is fetched while the dropping is still uncollected; the sweeper's trigger is then
  // fed by hand, without waiting for physics.
  engine::Collider* touched = coin->GetComponent<engine::Collider>();
  ASSERT_NE(touched, nullptr);
  coin->Collect();
  sweep->OnTriggerEnter(*touched);
  map->Collect();
  run->Step();
  EXPECT_EQ(Coins(), 10);
  EXPECT_EQ(farm().collectCount, 2);
  EXPECT_TRUE(Droppings().empty());
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Map), 0);
  ExpectRecordMatchesFarm();
}

// Only levels are stored for droppings, so price and resource type must be looked up again on
// opening: level 1 becomes 5 coins, level 12 becomes 4 diamonds.
TEST_F(SlimeShitTest, RestoredDroppingsKeepTheirLevelAndTakeTheCurrentRow) {
  OpenLearnt({}, {12, 1});
  run->StepSeconds(0.2);
  std::vector<std::pair<int, int>> got;
  for (game::SlimeShit* s : Droppings()) got.emplace_back(s->Level, s->Price);
  // Sorted so that the check does not depend on the order in which droppings are found.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 5}, {12, 4}}));
  for (game::SlimeShit* s : Droppings()) EXPECT_EQ(s->ResType, s->Level == 12 ? R::Diamond : R::Coin);
  ExpectRecordMatchesFarm();
}

TEST_F(SlimeShitTest, TheSweeperComesAtTopLevelFiveWaitsIdleAndDrivesToANewDropping) {
  game.store().SetInt("MergeTopLevel", 4);
  OpenLearnt();
  EXPECT_FALSE(Sweeper()->object().activeSelf());

  game.store().SetInt("MergeTopLevel", 5);
  // The farm is opened afresh, since this test looks at what the sweeper does on opening with the
  // new top level.
  OpenLearnt();
  game::MergeSweep* sweep = Sweeper();
  ASSERT_TRUE(sweep->object().activeSelf());
  sweep->Active();
  // Taken before it first drives off; this is also the place it must come back to after Disable.
  const Vec3 home = sweep->transform().position();
  run->StepSeconds(1);
  EXPECT_LT(glm::distance(sweep->transform().position(), home), 0.05f) << "nothing to sweep: it stays";
  game::SlimeShit::Create(1, R::Coin, 5, Vec3(-2, 0, -2));
  // The limit is 600 frames, ten seconds at 60 frames a second.
  ASSERT_TRUE(run->StepUntil([&] { return Droppings().empty(); }, 60 * 10));
  EXPECT_EQ(Coins(), 5);
  sweep->Disable();
  ASSERT_TRUE(run->StepUntil([&] { return glm::distance(sweep->transform().position(), home) < 0.3f; }, 60 * 10));
  ExpectRecordMatchesFarm();
}

TEST_F(SlimeShitTest, TheSweeperClearsAFarmFullOfDroppingsWhileItsSlimesWander) {
  game.store().SetInt("MergeTopLevel", 5);
  // Round brackets matter here: they make 22 droppings of level 2, while braces would make two
  // entries, 22 and 2.
  OpenLearnt({2, 3, 4, 5}, std::vector<int>(22, 2));
  ASSERT_TRUE(Sweeper()->sweeping) << "switched on by the farm at top level 5";
  // Testing with >= ends the wait even if the count passes 22 within one frame.
  ASSERT_TRUE(run->StepUntil([&] { return farm().collectCount >= 22; }, 60 * 40))
      << "collected " << farm().collectCount << " in 40 s";
}

}  // namespace
}  // namespace farm_test
