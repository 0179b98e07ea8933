// The hub's stage gates on a headless hub: diamonds thrown into a locked gate and paid per
// landing, the unlock, the lock zone's visibility, the refresh countdown, and the markers.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Text.h"
#include "game/base/BaseTrigger.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/core/EventManager.h"
#include "game/stages/StageControl.h"
#include "game/stages/gates/StageTrigger.h"
#include "game/ui/hud/stage/PartProgress.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using engine::SceneObject;
using game::StageTrigger;
using ResType = game::GameConstant::ResType;

// Builds gates by hand in a headless hub world and follows diamonds from the balance, through the
// flying objects, to the stage's pieces. Start makes the world, Gate wires and wakes a
// StageTrigger in it, and StepWatching advances time while recording thrown diamonds by instance
// id. The preference store outlives each world, so tests reset the keys they depend on and call
// Start before building a gate that must see them. Gates from before a Start must not be used
// after it.
struct StageTriggerTest : ::testing::Test {
  testing_support::GameHarness game;
  std::unique_ptr<testing_support::TestWorld> run;
  std::set<uint64_t> diamondsSeen;

  void SetUp() override {
    // Starting at noon keeps the clock shifts of up to an hour in these tests within one day.
    game.device().SetLocalNow(2024, 5, 17, 12);
    Start();
  }
  // A launch: a fresh world over the same store, with the hub's event bus.
  void Start(double frameSeconds = 1.0 / 60.0) {
    // Tears the old world down before the next one is made, so two never run over the same store
    // at once.
    run.reset();
    testing_support::TestWorldOptions o;
    o.frameSeconds = frameSeconds;
    run = game.NewRun(o);
    run->LoadScene("Mainbase", [](engine::World& w, engine::Scene&) {
      w.CreateObject("EventManager")->AddComponent<game::EventManager>();
    });
    // Drops the game data held from the launch before, so that values do not leak from one case to
    // the next through the singleton.
    game::GameData::ResetInstance();
  }
  engine::World& w() { return run->world(); }
  game::GameData& data() { return game::GameData::Instance(); }

  engine::Text* TextAt(SceneObject* parent, const char* name) {
    SceneObject* o = w().CreateObject(name, &parent->transform());
    return o->AddComponent<engine::Text>();
  }
  // A gate as the hub scene makes it, woken up.
  StageTrigger* Gate(int stageNo) {
    SceneObject* root = w().CreateObject("Gate" + std::to_string(stageNo));
    // Keeps the gate asleep while its fields are filled. Woken earlier, it would run its set-up
    // with references still missing.
    root->SetActive(false);
    auto* g = root->AddComponent<StageTrigger>();
    g->stageNo = stageNo;
    g->StageName = TextAt(root, "Name");
    g->LockNumber = TextAt(root, "Lock");
    g->timeCountDownText = TextAt(root, "Countdown");
    g->timeCountDownText->object().SetActive(false);
    for (auto* ref : {&g->LockGo, &g->UnlockGo, &g->showGo, &g->mainModelGo, &g->enableEffectGo, &g->fightIconGo, &g->progressRootGo})
      *ref = w().CreateObject("part", &root->transform());
    SceneObject* point = w().CreateObject("Point", &root->transform());
    // Places the landing point ten units away, so thrown diamonds have a distance to fly and
    // payment comes later than the throw.
    point->transform().SetPosition({0, 0, 10});
    g->mGetDiamondPointGo = point;
    // Makes one mark more than a run shows, so the marker test can check that the surplus one is
    // hidden.
    for (int i = 0; i < 5; ++i) {
      SceneObject* m = w().CreateObject("Mark", &g->progressRootGo->transform());
      auto* p = m->AddComponent<game::PartProgress>();
      p->clearGo = w().CreateObject("Clear", &m->transform());
      p->bossGo = w().CreateObject("Boss", &m->transform());
      g->partProgressList.emplace_back(p);
    }
    SceneObject* entrance = w().CreateObject("Entrance", &root->transform());
    g->unlockTrigger = entrance->AddComponent<game::BaseTrigger>();
    g->unlockTrigger->outCircle = w().CreateObject("Out", &entrance->transform());
    root->SetActive(true);
    return g;
  }
  // Valid only for a stage that has a configuration, because the looked-up pointer is used at
  // once.
  int Pieces(int stageNo) { return game::StageControl::Instance()->GetStageConfigByStageNo(stageNo)->GetStagePiece(); }
  // Steps, noting every thrown diamond that shows up.
  void StepWatching(double seconds) {
    // Measures unscaled time, so a change of time scale does not stretch the wait. The loop ends
    // on the first frame at or past the end and can overshoot by up to one frame.
    const double end = w().time().unscaledTime() + seconds;
    while (w().time().unscaledTime() < end) {
      run->Step();
      for (auto& s : w().scenes().loadedScenes())
        for (SceneObject* r : s->roots())
          if (r->name() == "diamond_drop") diamondsSeen.insert(r->instanceId());
    }
  }
};

TEST_F(StageTriggerTest, AThrowLaunchesItsBatchesAndEachLandingPaysForItsPieces) {
  struct Case {
    int n;
    size_t diamonds;  // thrown in all
    double seconds;   // real time from the first throw to the last
  };
  // 5: ten planned 0.1 s apart, done at the fifth; 100: one each 0.01 s; 500: 167 of 3 (the
  // last of 2); 1001: 251 of 4 (the last of 1).
  for (const Case c : {Case{5, 5, 0.4}, Case{100, 100, 0.99}, Case{500, 167, 1.66}, Case{1001, 251, 2.5}}) {
    SCOPED_TRACE(c.n);
    engine::Prefs::SetInt("StagePiece_3", 0);
    // Throws can be 0.01 s apart, which is shorter than a 60 Hz frame of about 0.017 s. At 400
    // frames a second each interval spans four frames, so the timing can be checked closely.
    Start(1.0 / 400.0);
    diamondsSeen.clear();
    // Raises the price above the largest case. Otherwise the missing pieces would limit the throw
    // instead of the owned diamonds.
    game::StageControl::Instance()->GetStageConfigByStageNo(3)->unlockMapNeed = 5000;
    data().SetResourceByType(ResType::Diamond, c.n);
    StageTrigger* g = Gate(3);
    g->ThrowDiamond();
    EXPECT_TRUE(g->_throwCo.IsRunning() || c.n == 1);
    // The first throw comes at time zero, so the span is one interval less than the number of
    // throws: 167 throws at 0.01 s take 1.66 s. This stops 5 ms short of the last one, and the
    // next call goes 15 ms past it.
    StepWatching(c.seconds - 0.005);
    EXPECT_LT(diamondsSeen.size(), c.diamonds + 1);
    StepWatching(0.02);
    EXPECT_EQ(diamondsSeen.size(), c.diamonds);
    EXPECT_FALSE(g->_throwCo.IsRunning());
    // Gives the diamonds still in the air time to land, since pieces and balance change on landing
    // and not on throwing.
    StepWatching(2);
    EXPECT_EQ(diamondsSeen.size(), c.diamonds);
    EXPECT_EQ(Pieces(3), c.n);
    EXPECT_EQ(data().GetResourceByType(ResType::Diamond), 0);
    EXPECT_EQ(g->LockNumber->text, std::to_string(c.n) + "/5000");
  }
}

TEST_F(StageTriggerTest, TheLastBatchUnlocksTheStageAndOnlyTheMissingPiecesAreThrown) {
  // Stage 1 costs 100, so 5 pieces are missing. Of the 300 diamonds owned only 5 may fly, which
  // leaves 295.
  game::StageControl::Instance()->GetStageConfigByStageNo(1)->AddStagePiece(95);
  data().SetResourceByType(ResType::Diamond, 300);
  StageTrigger* g = Gate(1);
  EXPECT_EQ(g->StageName->text, "Locked");
  EXPECT_EQ(g->LockNumber->text, "95/100");
  g->ThrowDiamond();
  StepWatching(3);
  EXPECT_EQ(diamondsSeen.size(), 5u);
  EXPECT_EQ(data().GetResourceByType(ResType::Diamond), 295);
  EXPECT_EQ(g->LockNumber->text, "100/100");
  EXPECT_TRUE(game::StageControl::Instance()->IsStageUnlock(1));
  EXPECT_EQ(g->StageName->text, "Stage1");
  EXPECT_FALSE(g->LockGo->activeSelf());
  EXPECT_TRUE(g->UnlockGo->activeSelf());
  g->ThrowDiamond();
  EXPECT_FALSE(g->_throwCo.IsRunning()) << "nothing left to pay";
  // Kept over a restart.
  Start();
  // The gate pointer belongs to the world just torn down, so only the stage data is asked from
  // here on.
  EXPECT_TRUE(game::StageControl::Instance()->IsStageUnlock(1));
  EXPECT_EQ(Pieces(1), 100);
}

TEST_F(StageTriggerTest, OnlyDiamondsStillOwnedBuyPieces) {
  struct Case {
    const char* what;
    bool spendElsewhere;  // the balance drops while diamonds fly
    bool throwAgain;      // a second throw while the first runs
  };
  for (const Case c : {Case{"spent elsewhere", true, false}, Case{"thrown again", false, true}}) {
    SCOPED_TRACE(c.what);
    engine::Prefs::SetInt("StagePiece_2", 0);
    Start();
    data().SetResourceByType(ResType::Diamond, 60);
    StageTrigger* g = Gate(2);  // needs 150
    g->ThrowDiamond();
    // Stops while the throw is under way, so the change below meets diamonds that are launched but
    // not yet paid for.
    StepWatching(0.3);
    if (c.spendElsewhere) data().UseResourceByType(ResType::Diamond, 50);
    if (c.throwAgain) g->ThrowDiamond();
    StepWatching(4);
    const int balance = data().GetResourceByType(ResType::Diamond);
    // Each piece costs one diamond, so the sum holds whatever had landed before the change.
    // Spending 50 of 60 leaves 10 to share between pieces and balance, while a second throw leaves
    // the full 60.
    EXPECT_EQ(Pieces(2) + balance, c.spendElsewhere ? 10 : 60) << "pieces never outrun the diamonds paid";
    EXPECT_EQ(balance, 0);
  }
}

TEST_F(StageTriggerTest, StoppingKeepsTheDiamondsInFlight) {
  data().SetResourceByType(ResType::Diamond, 100);
  StageTrigger* g = Gate(1);
  g->ThrowDiamond();
  StepWatching(0.5);
  g->StopThrowDiamond();
  const size_t thrown = diamondsSeen.size();
  // These two bounds guard the test itself: stopping proves something only if the throw has begun
  // and has not finished.
  ASSERT_GT(thrown, 5u);
  ASSERT_LT(thrown, 100u);
  StepWatching(3);
  EXPECT_EQ(diamondsSeen.size(), thrown);
  // A throw of 100 uses batches of one, so the number of diamonds seen equals the pieces bought.
  EXPECT_EQ(Pieces(1), static_cast<int>(thrown));
  EXPECT_EQ(data().GetResourceByType(ResType::Diamond), 100 - static_cast<int>(thrown));
}

TEST_F(StageTriggerTest, TheLockZoneShowsForStageOneOrOnceTheStageBeforeIsOpenAndTheSlimeFlagIsSet) {
  struct Case {
    int stageNo;
    bool previousUnlocked, flag;
    bool shown;
  };
  for (const Case c : {Case{1, false, false, true}, Case{2, true, true, true}, Case{2, true, false, false},
                       Case{2, false, true, false}, Case{3, false, true, false}}) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stageNo << " previous " << c.previousUnlocked << " flag " << c.flag);
    // Clears what the previous case left in the store. This has to come before Start, so that the
    // new launch begins from the cleared values.
    for (const char* key : {"StageUnlock_1", "StageUnlock_2", "Process_FirstUpdateSlime"}) engine::Prefs::SetInt(key, 0);
    Start();
    if (c.previousUnlocked) game::StageControl::Instance()->GetStageConfigByStageNo(c.stageNo - 1)->UnlockStage();
    if (c.flag) data().FinishGameProcess(game::PrefsKeys::Process_FirstUpdateSlime);
    StageTrigger* g = Gate(c.stageNo);
    EXPECT_EQ(g->showGo->activeSelf(), c.shown);
  }
  // Re-checked when a flag is finished.
  for (const char* key : {"StageUnlock_1", "StageUnlock_2", "Process_FirstUpdateSlime"}) engine::Prefs::SetInt(key, 0);
  Start();
  game::StageControl::Instance()->GetStageConfigByStageNo(1)->UnlockStage();
  StageTrigger* g = Gate(2);
  EXPECT_FALSE(g->showGo->activeSelf());
  // No step follows, so the waiting gate must react to the finished flag within this call.
  data().FinishGameProcess(game::PrefsKeys::Process_FirstUpdateSlime);
  EXPECT_TRUE(g->showGo->activeSelf());
}

TEST_F(StageTriggerTest, AFinishedStageIsABonusGateWaitingOutItsCountdown) {
  struct Case {
    const char* what;
    double finishedAgo;  // seconds; negative: stamped in the future
    const char* countdown;
  };
  for (const Case c : {Case{"a minute ago", 60, "02:00"}, Case{"stamped in the future", -3600, "03:00"}}) {
    SCOPED_TRACE(c.what);
    Start();
    game::StageControl::Instance()->GetStageConfigByStageNo(1)->UnlockStage();
    // Moves the device clock to the moment of finishing, stamps the stage there and then returns
    // to the present. For -3600 the clock first goes an hour ahead, which leaves the stamp in the
    // future.
    game.device().AdvanceSeconds(-c.finishedAgo);
    game::StageControl::Instance()->FinishStage(1);
    game.device().AdvanceSeconds(c.finishedAgo);
    StageTrigger* g = Gate(1);
    EXPECT_EQ(g->StageName->text, "Bonus");
    EXPECT_FALSE(g->mainModelGo->activeSelf());
    EXPECT_FALSE(g->fightIconGo->activeSelf());
    EXPECT_TRUE(g->NeedRefresh);
    EXPECT_TRUE(g->timeCountDownText->object().activeSelf());
    EXPECT_FALSE(g->StageName->object().activeSelf());
    // With a wait of 180 s, 60 s elapsed leaves 120, shown as 02:00. A future stamp gives negative
    // elapsed time, which is capped at the full 03:00.
    EXPECT_EQ(g->timeCountDownText->text, c.countdown);
    EXPECT_FALSE(g->unlockTrigger->outCircle->activeSelf()) << "the entrance is shut";
    // One second more than the full wait, so both cases must be over. The future stamp is then
    // still 3419 s ahead, so the gate must not go on waiting for the clock to pass it.
    game.device().AdvanceSeconds(181);
    run->Step();
    EXPECT_FALSE(g->NeedRefresh);
    EXPECT_FALSE(g->timeCountDownText->object().activeSelf());
    EXPECT_TRUE(g->enableEffectGo->activeSelf());
    EXPECT_TRUE(g->unlockTrigger->outCircle->activeSelf());
  }
}

TEST_F(StageTriggerTest, ARunInProgressShowsFourMarkersTheLastOneTheBoss) {
  engine::Prefs::SetInt("StageProgress_1", 0);
  StageTrigger* g = Gate(1);
  EXPECT_TRUE(g->progressRootGo->activeSelf());
  EXPECT_FLOAT_EQ(g->progressRootGo->transform().localPosition().x, 1.0f);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    game::PartProgress* m = g->partProgressList[static_cast<size_t>(i)].Get();
    EXPECT_EQ(m->object().activeSelf(), i < 4);
    if (i < 4) {
      EXPECT_FALSE(m->clearGo->activeSelf());
      EXPECT_EQ(m->bossGo->activeSelf(), i == 3);
    }
  }
  // Progress 0 still shows the row of markers, while -1 hides it altogether.
  engine::Prefs::SetInt("StageProgress_2", -1);
  EXPECT_FALSE(Gate(2)->progressRootGo->activeSelf());
}

TEST_F(StageTriggerTest, AGateWithoutAConfigurationDoesNothing) {
  data().SetResourceByType(ResType::Diamond, 50);
  // Stage 42 has no configuration. The gate reports this in the log, and the throw and the entry
  // below must then return without touching stage data.
  StageTrigger* g = Gate(42);
  EXPECT_TRUE(run->log().Contains("StageConfig Error!stage 42"));
  g->ThrowDiamond();
  g->GotoStage();
  StepWatching(0.5);
  EXPECT_TRUE(diamondsSeen.empty());
  EXPECT_EQ(g->LockNumber->text, "");
}

}  // namespace
