// Nests: which show and which are open, buying the next one, the eggs each visit lays, and
// where a dropped egg ends up (a free nest, a busy one with the swap question, a locked one,
// the ground beside).
#include "engine/nav/NavMesh.h"
#include "game/ui/screens/skin/EggChangePanel.h"
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

using R = game::GameConstant::ResType;

// The tests here prepare the store first, then open the farm and read what came of it from the
// scene objects and the saved record. Calls such as Nests and StoreEggs therefore come before
// Open; dragging, pressing and clicking come after it.
class SlimeNestTest : public FarmTest {
 protected:
  void Nests(int count) { game.store().SetInt("MergeNestCount", count); }
  // "open", "locked" or "hidden".
  std::string State(int n) {
    // A nest that does not exist and one that is switched off both count as hidden. The lock is
    // looked at only after that, so it is not read through a null nest.
    game::SlimeNest* nest = Nest(n);
    if (!nest || !nest->object().activeSelf()) return "hidden";
    return nest->lockRootGo->activeSelf() ? "locked" : "open";
  }
  game::EggChangePanel* Panel() { return farm().eggChangePanel.Get(); }
  // An egg of `level` laid on the farm for the test, grown in.
  game::SlimeEgg* Lay(int level) {
    // The egg is handed back only after 1.1 seconds of frames, so a drag begins with an egg that
    // has finished growing in.
    game::SlimeEgg* e = game::SlimeEgg::CreateEggInGround(&farm(), level);
    run->StepSeconds(1.1);
    return e;
  }
};

// The nest after the last open one shows as locked: top 4 with count 1 gives nest 1 open, nest 2
// locked, nest 3 hidden. Top 3 hides even nest 1, although the count is already 1. With count 8
// there is no further nest to lock.
TEST_F(SlimeNestTest, NestsShowFromTopLevelFourUpToOneBeyondTheCountAndNeverPastEight) {
  struct Case {
    int top, count;
    std::vector<std::string> states;  // nests 1, 2, 3 and 8
  } cases[] = {
      {4, 1, {"open", "locked", "hidden", "hidden"}},
      {3, 1, {"hidden", "hidden", "hidden", "hidden"}},
      {9, 2, {"open", "open", "locked", "hidden"}},
      {9, 8, {"open", "open", "open", "open"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "top " << c.top << ", count " << c.count);
    // Wiping the store keeps one row's values out of the next. It must come before Nests, whose
    // stored count it would erase.
    game.store().DeleteAll();
    TopLevel(c.top);
    Nests(c.count);
    Open();
    EXPECT_EQ((std::vector<std::string>{State(1), State(2), State(3), State(8)}), c.states);
    // Counts over all eight nests, not just the four in the row. The farm's list must hold the
    // open ones alone: with top 9 and count 2 three nests show, but the list has two.
    size_t open = 0;
    for (int n = 1; n <= 8; ++n) open += State(n) == "open";
    EXPECT_EQ(farm().SlimeNests.size(), open);
    // A ninth nest is made by hand. In the last row it is exactly one beyond the count of 8, so
    // the count alone would let it show, and CanShow must still refuse.
    game::SlimeNest* ninth = world().CreateObject("nest9", &farm().eggRootGo->transform())->AddComponent<game::SlimeNest>();
    ninth->nestNo = 9;
    EXPECT_FALSE(ninth->CanShow());
  }
}

// The same button is clicked twice, first with 24 cards and then with 25, against a price of 25.
// The first click must change neither the cards nor the count; the second takes both steps
// together.
TEST_F(SlimeNestTest, TheNextNestIsBoughtWithExactlyItsCardsAndTheOneAfterItShowsLocked) {
  TopLevel(4);
  Open();
  game::SlimeNest* second = Nest(2);
  ASSERT_EQ(second->cardPrice, 25);
  EXPECT_EQ(second->priceText->text, "25");
  game::GameData::Instance().SetResourceByType(R::Card, 24);
  Press(second->transform().position() + Vec3(0, 0.3f, 0));
  // The popup needs some frames to open, so the button is clicked only after isOpenPop is
  // confirmed.
  run->StepSeconds(0.6);
  ASSERT_TRUE(second->isOpenPop);
  engine::SceneObject* buy = world().Find("MergeControl/EggRoot/nest2/BuyPop/Panel/BuyBtn");
  Click(*buy);
  EXPECT_EQ(game::GameData::Instance().GetMergeNestCount(), 1) << "one card short";
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Card), 24);

  game::GameData::Instance().SetResourceByType(R::Card, 25);
  run->StepSeconds(0.6);
  Click(*buy);
  EXPECT_EQ(game::GameData::Instance().GetMergeNestCount(), 2);
  // The count is read from the store as well as from the game data, which shows that the purchase
  // was saved at once.
  EXPECT_EQ(game.store().GetInt("MergeNestCount"), 2);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Card), 0);
  EXPECT_EQ(State(2), "open");
  EXPECT_EQ(State(3), "locked");
  EXPECT_EQ(farm().SlimeNests.size(), 2u);
}

// Up to two free nests get an egg each: 2 free give 2, 3 free still give 2. When no nest is free
// one egg is laid all the same, as the "1 of 1 busy" and "all 8 busy" rows show. Below top level 4
// nothing is laid.
TEST_F(SlimeNestTest, EachVisitLaysEggsForTheFreeNestsAtMostTwo) {
  struct Case {
    const char* what;
    int top;
    bool gotEgg;
    int nests, busy;
    size_t ground;
  } cases[] = {
      {"top 3", 3, true, 1, 0, 0},   {"the egg lesson", 4, false, 1, 0, 1}, {"1 of 1 busy", 4, true, 1, 1, 1},
      {"2 empty", 4, true, 2, 0, 2}, {"3 empty", 9, true, 3, 0, 2},         {"all 8 busy", 9, true, 8, 8, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.store().DeleteAll();
    TopLevel(c.top, c.gotEgg);
    Nests(c.nests);
    game::DateUtils::InitDate();
    std::vector<game::HatchingEggData> eggs;
    // Each entry is nest number, level, time. Nests 1 to busy get an egg whose time is still 5000
    // ahead, so they are occupied when the farm opens.
    for (int n = 1; n <= c.busy; ++n) eggs.push_back({n, 2, In(5000)});
    StoreEggs(eggs);
    Open();
    EXPECT_EQ(GroundEggs().size(), c.ground);
    // This list includes the eggs in nests: with all 8 busy it is 1 on the ground plus 8, so 9.
    EXPECT_EQ(Eggs().size(), c.ground + c.busy);
    if (!c.gotEgg) {
      EXPECT_EQ(GroundEggs()[0]->eggLevel, 4);
      EXPECT_TRUE(farm().mergeGuide->IsGuide);
    }
    for (game::SlimeEgg* e : GroundEggs()) EXPECT_GE(e->eggLevel, 1);
  }
}

// One egg is carried through the targets in turn, so each step starts from where the last one left
// it. Nest 1 is free, nest 2 holds a level-7 egg and nest 3 is the locked one beyond the count.
TEST_F(SlimeNestTest, ADroppedEggGoesIntoAFreeNestAsksBeforeASwapAndOtherwiseStaysOnTheGround) {
  TopLevel(4);
  Nests(2);
  game::DateUtils::InitDate();
  StoreEggs({{2, 7, In(5000)}});
  Open();
  UntilSettled();

  // A locked nest: the egg is put down beside it, on the mesh.
  game::SlimeEgg* egg = Lay(5);
  DragEggTo(egg, Nest(3));
  run->StepSeconds(0.3);
  EXPECT_TRUE(egg->CanDrag);
  EXPECT_FALSE(egg->IsHatching);
  engine::NavMeshHit hit;
  EXPECT_TRUE(engine::NavMesh::SamplePosition(egg->transform().position(), hit, 0.1f)) << "on the mesh";

  // Beside: within 2 of the mesh it stays there; farther off it goes back.
  DragEggTo(egg, Vec3(1, 0, 1));
  run->StepSeconds(0.3);
  EXPECT_LT(glm::distance(egg->transform().position(), Vec3(1, 0, 1)), 0.2f);
  // This point is too far off the mesh. The egg returns to (1, 0, 1), its last accepted place, not
  // to the spot beside nest 3 where it lay earlier.
  DragEggTo(egg, Vec3(-1, 0, 9.5));
  run->StepSeconds(0.3);
  EXPECT_LT(glm::distance(egg->transform().position(), Vec3(1, 0, 1)), 0.2f) << "back where it lay";

  // A busy nest: no keeps both eggs where they were.
  game::SlimeEgg* old = Nest(2)->hatchingEgg.Get();
  ASSERT_TRUE(old);
  DragEggTo(egg, Nest(2));
  ASSERT_TRUE(Panel()->object().activeSelf());
  Click(Panel()->noBtn);
  run->StepSeconds(0.3);
  EXPECT_EQ(Nest(2)->hatchingEgg.Get(), old);
  EXPECT_TRUE(egg->CanDrag);
  EXPECT_LT(glm::distance(egg->transform().position(), Vec3(1, 0, 1)), 0.2f);

  // Yes: the level-7 egg goes, the level-5 egg starts afresh (bornTime 1800, halved).
  const engine::Ref<game::SlimeEgg> oldRef(old);
  DragEggTo(egg, Nest(2));
  Click(Panel()->yesBtn);
  // The old egg is watched through a Ref, which reads empty once the egg is destroyed, so the test
  // need not touch a dangling pointer.
  run->Step();
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(Nest(2)->hatchingEgg.Get(), egg);
  // Half of 1800 seconds is 900, shown as 15 minutes. Nothing of the old egg's remaining time is
  // carried over.
  EXPECT_EQ(Countdown(egg), "0:15:00");
  ASSERT_EQ(Stored().hatchingEggDatas.size(), 1u);
  EXPECT_EQ(Stored().hatchingEggDatas[0].eggLevel, 5);
  EXPECT_EQ(Stored().hatchingEggDatas[0].nestNo, 2);

  // A free nest takes the next one at once.
  game::SlimeEgg* next = Lay(3);
  DragEggTo(next, Nest(1));
  // Checked straight after the drop, with no click between: a free nest asks no question.
  EXPECT_TRUE(next->IsHatching);
  EXPECT_EQ(Stored().hatchingEggDatas.size(), 2u);
}

// The stored time is 10 in the past, so the level-6 egg is already hatched when the farm opens but
// still occupies its nest. The swap must remove it together with the slime inside.
TEST_F(SlimeNestTest, SwappingIntoANestWhoseEggHatchedDestroysItsSlimeUnborn) {
  TopLevel(4);
  game.store().SetInt("Process_FinishCollectEgg", 1);
  game::DateUtils::InitDate();
  StoreEggs({{1, 6, In(-10)}}, {2});
  Open();
  UntilSettled();
  game::SlimeEgg* hatched = Nest(1)->hatchingEgg.Get();
  ASSERT_TRUE(hatched && hatched->IsHatched);
  game::SlimeEgg* egg = Lay(2);
  DragEggTo(egg, Nest(1));
  Click(Panel()->yesBtn);
  // Two seconds give a slime time to appear if the swap had wrongly let it out. The single level 2
  // expected below is the slime stored at the start; the new egg is also level 2 but is still in
  // the nest.
  run->StepSeconds(2);
  EXPECT_EQ(Levels(), std::vector<int>{2}) << "no level-6 slime came out";
  EXPECT_EQ(Nest(1)->hatchingEgg.Get(), egg);
  EXPECT_EQ(Stored().hatchingEggDatas.at(0).eggLevel, 2);
}

}  // namespace
}  // namespace farm_test
