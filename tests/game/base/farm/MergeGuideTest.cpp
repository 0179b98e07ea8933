// The farm lesson: each operation acts only in its own step, the steps in the farm (merge
// then collect, the first egg, the first hatched egg), the flags they leave, and the hand.
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "game/base/farm/MergeGuideHand.h"
#include "game/ui/screens/skin/EggChangePanel.h"
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

class MergeGuideTest : public FarmTest {
 protected:
  // Looks the guide up through the farm on each call, so after Leave and Open it yields the guide
  // of the newly opened farm. A reference kept across a visit would not.
  game::MergeGuide& guide() { return *farm().mergeGuide; }
  bool Flag(const char* key) { return game::GameData::Instance().IsGameProcessFinish(key); }
};

// Runs every operation in every state. Each call is judged by one visible trace, a hint object or
// a stored flag, which is wiped beforehand so that finding it afterwards proves this call left it.
TEST_F(MergeGuideTest, EachOperationActsOnlyInItsOwnStep) {
  enum State { Idle, Merging, Collecting };
  using Op = void (*)(game::MergeGuide&);
  struct Case {
    const char* op;
    Op call;
    // Makes the mark the operation leaves undone, and reads whether it was left.
    std::function<void(game::MergeGuide&)> unmark;
    std::function<bool(game::MergeGuide&)> marked;
    // Whether the trace is expected after a call made in that state. False means the call must
    // change nothing: GuideDrag, for instance, shows its hint while merging but not when idle or
    // collecting.
    bool idle, merging, collecting;
  };
  // Takes a pointer to member, so one helper serves all the hint objects. The first function of
  // the pair hides the hint, the second reads whether it is active.
  auto shows = [](engine::Ref<engine::SceneObject> game::MergeGuide::*hint) {
    return std::make_pair(std::function<void(game::MergeGuide&)>([hint](game::MergeGuide& g) { (g.*hint)->SetActive(false); }),
                          std::function<bool(game::MergeGuide&)>([hint](game::MergeGuide& g) { return (g.*hint)->activeSelf(); }));
  };
  // The same pair for operations that leave a stored flag: delete the key, then ask the game data
  // for it. The key pointer is captured by value, which is fine for the string literals passed
  // here.
  auto flag = [this](const char* key) {
    return std::make_pair(std::function<void(game::MergeGuide&)>([this, key](game::MergeGuide&) { game.store().DeleteKey(key); }),
                          std::function<bool(game::MergeGuide&)>([this, key](game::MergeGuide&) { return Flag(key); }));
  };
  // Reversed, because EndGuideCollectEgg is recognised by the hint it takes away. The hint is
  // switched on first, and the trace counts as left once it is off.
  auto hidesCollectEgg = std::make_pair(
      std::function<void(game::MergeGuide&)>([](game::MergeGuide& g) { g.collectEggGuideGo->SetActive(true); }),
      std::function<bool(game::MergeGuide&)>([](game::MergeGuide& g) { return !g.collectEggGuideGo->activeSelf(); }));
  using G = game::MergeGuide;
  const auto touch = shows(&G::touchGuideGo), drag = shows(&G::dragGuideGo), collect = shows(&G::collectGuideGo),
             egg = shows(&G::eggGuideGo), collectEgg = shows(&G::collectEggGuideGo);
  const auto learnt = flag("Process_FinishLearnMerge"), poop = flag("Process_FinishCollectPoop"), gotEgg = flag("Process_FinishGetEgg");
  // The three booleans at the end of a row are idle, merging and collecting. The two Start
  // operations work only from idle and the others only during a lesson; GuideTouch and GuideDrag
  // are narrower still, as they stop working once collecting has begun.
  const Case cases[] = {
      {"GuideTouch", [](G& g) { g.GuideTouch(); }, touch.first, touch.second, false, true, false},
      {"GuideDrag", [](G& g) { g.GuideDrag(); }, drag.first, drag.second, false, true, false},
      {"GuideCollect", [](G& g) { g.GuideCollect(); }, collect.first, collect.second, false, true, true},
      {"EndGuideMerge", [](G& g) { g.EndGuideMerge(); }, learnt.first, learnt.second, false, true, true},
      {"EndGuideCollect", [](G& g) { g.EndGuideCollect(); }, poop.first, poop.second, false, true, true},
      {"StartGuideEgg", [](G& g) { g.StartGuideEgg(); }, egg.first, egg.second, true, false, false},
      {"EndGuideEgg", [](G& g) { g.EndGuideEgg(); }, gotEgg.first, gotEgg.second, false, true, true},
      {"StartGuideCollectEgg", [](G& g) { g.StartGuideCollectEgg(nullptr); }, collectEgg.first, collectEgg.second, true, false, false},
      {"EndGuideCollectEgg", [](G& g) { g.EndGuideCollectEgg(); }, hidesCollectEgg.first, hidesCollectEgg.second, false, true, true},
  };
  Learnt();
  game.store().SetInt("Process_FinishGetEgg", 1);
  Open();
  for (const Case& c : cases)
    for (const State s : {Idle, Merging, Collecting}) {
      SCOPED_TRACE(::testing::Message() << c.op << " in state " << s);
      G& g = guide();
      // Two booleans encode the three states: idle is false and false, merging is true and false,
      // collecting is true and true.
      g.IsGuide = s != Idle;
      g.IsCollectGuide = s == Collecting;
      // Both start operations refuse to run once their own flag is set, and an earlier row may
      // have set it: EndGuideEgg leaves Process_FinishGetEgg behind. Clearing both keeps the rows
      // independent of their order.
      game.store().DeleteKey("Process_FinishGetEgg");
      game.store().DeleteKey("Process_FinishCollectEgg");
      // Must come directly before the call. A hint or flag left over from the previous state would
      // otherwise pass for the work of this one.
      c.unmark(g);
      c.call(g);
      EXPECT_EQ(c.marked(g), s == Idle ? c.idle : s == Merging ? c.merging : c.collecting);
    }
  // The egg steps start only while their own flags are unset.
  G& g = guide();
  // Back to idle by hand, so that the flags set next are the only thing that can hold the two
  // starts back.
  g.IsGuide = g.IsCollectGuide = false;
  game.store().SetInt("Process_FinishGetEgg", 1);
  game.store().SetInt("Process_FinishCollectEgg", 1);
  g.StartGuideEgg();
  g.StartGuideCollectEgg(nullptr);
  EXPECT_FALSE(g.IsGuide);
}

// Walks the whole lesson with real touches: touch, drag, merge, collect. One dropping is offered
// twice, during the merge step and during the collect step, to show that only the second attempt
// pays.
TEST_F(MergeGuideTest, TheFirstVisitTeachesTouchDragAndCollectAndOnlyThenPaysTheDropping) {
  Open();
  UntilSettled();
  game::MergeGuide& g = guide();
  ASSERT_TRUE(g.IsGuide);
  EXPECT_TRUE(g.touchGuideGo->activeSelf());
  EXPECT_TRUE(g.guideHand->isTouchTip);
  auto slimes = Slimes();
  ASSERT_EQ(slimes.size(), 2u);

  // Picked up: the drag hint; put down beside: the touch hint again.
  const Vec2 at = ScreenOf(slimes[0]);
  // The finger stays down, since the drag hint belongs to a slime being held. The matching Up at
  // the same spot merges nothing and takes the lesson back to its touch hint.
  Touch(engine::InputCommand::Down(0, at));
  EXPECT_TRUE(g.dragGuideGo->activeSelf());
  EXPECT_FALSE(g.touchGuideGo->activeSelf());
  EXPECT_TRUE(g.guideHand->isDragTip);
  Touch(engine::InputCommand::Up(0, at));
  EXPECT_TRUE(g.touchGuideGo->activeSelf());

  // A dropping made meanwhile waits for the collect step.
  game::SlimeShit* early = game::SlimeShit::Create(1, game::GameConstant::ResType::Coin, 5, Vec3(3, 0, 3));
  early->Collect();
  EXPECT_FALSE(early->collected());

  run->StepSeconds(0.5);
  DragTo(slimes[0], slimes[1]->transform().position());
  // Both slimes have become one of level 2, which moves the guide from merging to collecting. The
  // merge flag is written at this moment, while the collect flag waits for an actual collection.
  ASSERT_EQ(Levels(), std::vector<int>{2});
  EXPECT_TRUE(g.IsCollectGuide);
  EXPECT_TRUE(g.collectGuideGo->activeSelf());
  EXPECT_FALSE(g.guideHand->object().activeSelf());
  EXPECT_TRUE(Flag("Process_FinishLearnMerge"));
  EXPECT_FALSE(Flag("Process_FinishCollectPoop"));

  // The very dropping that was refused above. A refused collection must leave it intact, so that
  // it can still be collected once the step allows it.
  early->Collect();
  EXPECT_TRUE(early->collected());
  EXPECT_FALSE(g.IsGuide);
  EXPECT_FALSE(g.object().activeSelf());
  EXPECT_TRUE(Flag("Process_FinishCollectPoop"));
  EXPECT_FALSE(Flag("Process_FinishGetEgg")) << "collecting never ends the egg lesson";
}

// The merge flag alone decides whether the lesson starts again. Leaving between the two steps
// therefore keeps the collect flag unset for good, yet droppings pay on the next visit because no
// lesson is running to hold them back.
TEST_F(MergeGuideTest, LeavingAfterTheMergeBeforeCollectingStartsNoLessonNextTimeAndTheDroppingPays) {
  Open();
  UntilSettled();
  auto slimes = Slimes();
  DragTo(slimes[0], slimes[1]->transform().position());
  ASSERT_EQ(Levels(), std::vector<int>{2});
  Leave();
  Open();
  UntilSettled();
  run->StepSeconds(0.2);
  EXPECT_FALSE(guide().IsGuide);
  ASSERT_FALSE(Droppings().empty());
  Droppings()[0]->Collect();
  // Collecting may remove the dropping from the list at once or leave it there marked as
  // collected, and either is accepted. The emptiness test comes first because it guards the index.
  EXPECT_TRUE(Droppings().empty() || Droppings()[0]->collected());
  EXPECT_FALSE(Flag("Process_FinishCollectPoop")) << "the lesson's collect step never ran";
}

TEST_F(MergeGuideTest, TheEggLessonHoldsDroppingsBackUntilTheEggIsInANest) {
  TopLevel(4, false);
  Open();
  UntilSettled();
  game::MergeGuide& g = guide();
  ASSERT_TRUE(g.IsGuide);
  EXPECT_TRUE(g.eggGuideGo->activeSelf());
  EXPECT_TRUE(g.eggArrowGo->activeSelf());
  ASSERT_EQ(GroundEggs().size(), 1u);
  game::SlimeEgg* egg = GroundEggs()[0];
  // The hand plays a drag from the egg on the ground to nest 1, the same movement the player has
  // to make to end this lesson.
  EXPECT_EQ(g.guideHand->followTrans.Get(), &egg->transform());
  EXPECT_EQ(g.guideHand->targetTrans.Get(), &Nest(1)->transform());
  EXPECT_TRUE(g.guideHand->isDragTip);

  game::SlimeShit* shit = game::SlimeShit::Create(1, game::GameConstant::ResType::Coin, 5, Vec3(3, 0, 3));
  // Refused although this is not the merge lesson: a running egg lesson blocks collection too. The
  // same dropping pays further down, once the egg is in the nest.
  shit->Collect();
  EXPECT_FALSE(shit->collected());
  run->StepSeconds(1);
  DragEggTo(egg, Nest(1));
  ASSERT_TRUE(egg->IsHatching);
  EXPECT_FALSE(g.IsGuide);
  EXPECT_FALSE(g.eggArrowGo->activeSelf());
  EXPECT_TRUE(Flag("Process_FinishGetEgg"));
  shit->Collect();
  EXPECT_TRUE(shit->collected());

  // The next visit lays drawn eggs and starts no egg lesson.
  Leave();
  Open();
  EXPECT_FALSE(guide().IsGuide);
}

TEST_F(MergeGuideTest, TheFirstHatchedEggIsPointedAtUntilItIsTappedOrSwappedAway) {
  for (const bool swap : {false, true}) {
    SCOPED_TRACE(swap ? "swapped away" : "tapped");
    // The first round sets Process_FinishCollectEgg by tapping, and with that flag stored the
    // second round would never start the lesson.
    game.store().DeleteAll();
    TopLevel(4);
    game::DateUtils::InitDate();
    StoreEggs({{1, 3, In(60)}});
    Open();
    UntilSettled();
    game::MergeGuide& g = guide();
    game::SlimeEgg* egg = Nest(1)->hatchingEgg.Get();
    EXPECT_FALSE(g.IsGuide);
    // 61 seconds carry the clock past the moment laid 60 seconds ahead. The game time stepped
    // afterwards lets the egg notice it, because the device clock and game time advance separately
    // here.
    game.device().AdvanceSeconds(61);
    run->StepSeconds(1.1);
    ASSERT_TRUE(egg->IsHatched);
    ASSERT_TRUE(g.IsGuide);
    EXPECT_TRUE(g.collectEggGuideGo->activeSelf());
    // Only the position on the ground is compared; the height of the arrow is left open.
    const Vec3 arrow = g.eggArrowGo->transform().position();
    EXPECT_NEAR(arrow.x, egg->transform().position().x, 1e-4f);
    EXPECT_NEAR(arrow.z, egg->transform().position().z, 1e-4f);
    EXPECT_EQ(g.guideHand->followTrans.Get(), &egg->transform());
    EXPECT_TRUE(g.guideHand->isTouchTip);
    // Dropping a second egg on the occupied nest asks for confirmation, and accepting it discards
    // the hatched egg. That ends the lesson without setting the flag, because no egg was
    // collected; a tap ends it and does set the flag.
    if (swap) {
      game::SlimeEgg* other = GroundEggs().at(0);
      DragEggTo(other, Nest(1));
      farm().eggChangePanel->OnYesClick();
      run->Step();
      EXPECT_FALSE(Flag("Process_FinishCollectEgg"));
    } else {
      Press(egg);
      EXPECT_TRUE(Flag("Process_FinishCollectEgg"));
    }
    EXPECT_FALSE(g.IsGuide);
    EXPECT_FALSE(g.collectEggGuideGo->activeSelf());
    // Droppings pay again.
    game::SlimeShit* shit = game::SlimeShit::Create(1, game::GameConstant::ResType::Coin, 5, Vec3(3, 0, 3));
    shit->Collect();
    EXPECT_TRUE(shit->collected());
  }
}

TEST_F(MergeGuideTest, TheHandSlidesInASecondRestsASecondAndStartsAgain) {
  Open();
  UntilSettled();
  game::MergeGuideHand& hand = *guide().guideHand;
  auto slimes = Slimes();
  for (game::MergeSlime* s : slimes) s->CanMerge = false;  // stand still for the measure
  hand.DragTip();
  engine::RectTransform* rect = hand.rect.Get();
  // Converts the centre of the hand's rectangle to screen coordinates, so that it can be compared
  // directly with the projected positions of the slimes.
  auto screen = [&] {
    Vec2 s;
    rect->LocalToScreen(rect->rect().center(), s);
    return s;
  };
  // At 0.5 s halfway, at 1.5 s resting on the target, at 2.1 s a tenth of a second into the
  // next slide (it starts again once 2 s have passed).
  const std::pair<double, float> cases[] = {{0.5, 0.5f}, {1.0, 1.0f}, {0.6, 0.1f}};
  // The steps add up: 0.5, then 1.5, then 2.1 seconds since the drag began. The second number of a
  // pair is the expected progress of the slide, from 0 at the slime to 1 at the target.
  for (const auto& [step, t] : cases) {
    run->StepSeconds(step);
    SCOPED_TRACE(hand.currentDragTime);
    const Vec2 a = ScreenOf(hand.followTrans->position()), b = ScreenOf(hand.targetTrans->position());
    // The drag time keeps counting while the hand rests, so the middle case expects 1.5 although
    // its progress is 1. After the restart it reads 0.1 again.
    EXPECT_NEAR(hand.currentDragTime, t < 1 ? t : 1.5f, 0.02f);
    // Limiting the time to 1 gives the resting place: at 1.5 seconds the wanted point is exactly
    // b, at 0.5 it lies halfway between a and b.
    const Vec2 want = a + (b - a) * std::min(hand.currentDragTime, 1.f);
    EXPECT_NEAR(screen().x, want.x, 3);
    EXPECT_NEAR(screen().y, want.y, 3);
  }
  // Touch mode sits on the slime.
  hand.TouchTip();
  run->Step();
  EXPECT_NEAR(glm::distance(screen(), ScreenOf(hand.followTrans->position())), 0, 3);
  // A target gone stops the hand.
  world().Destroy(&slimes[1]->object());
  hand.DragTip();
  run->Step(2);
  EXPECT_FALSE(hand.isDragTip || hand.isTouchTip);
}

TEST_F(MergeGuideTest, WithoutTwoSlimesTheHintsShowButTheHandStays) {
  Open();
  game::MergeGuide& g = guide();
  ASSERT_TRUE(farm().slimeRoot->children().empty());
  // Started by hand while the slime root is still empty, so the guide finds no pair to point at.
  // Its hints must appear all the same.
  g.StartGuide();
  EXPECT_TRUE(g.object().activeSelf());
  EXPECT_TRUE(g.touchGuideGo->activeSelf());
  // At this moment touch mode may already be on, as long as there is nothing to follow. A few
  // frames later both modes must have been switched off.
  EXPECT_FALSE(g.guideHand->isTouchTip && g.guideHand->followTrans) << "nothing to follow";
  run->Step(3);
  EXPECT_FALSE(g.guideHand->isDragTip || g.guideHand->isTouchTip);
}

}  // namespace
}  // namespace farm_test
