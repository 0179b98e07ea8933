// The cleaning modes' panels: the heads-up countdown (from the first touch, failing on the
// tick after 0, held by a pause, stopped by a win), the goal level and gauge of a score, and
// the result panel's chests, doubling, credit and booking.
#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/CleanStageTemplate.h"
#include "game/data/tables/ConfigManager.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/CleanStageGenerator.h"
#include "game/stages/modes/clean/CleanStageManager.h"
#include "game/stages/modes/clean/CleansweepingPanel.h"
#include "game/stages/modes/clean/CleansweepingTitlePanel.h"
#include "game/stages/modes/clean/ClearRubbishControl.h"
#include "tests/support/combat/CleanRun.h"
#include "tests/support/combat/StickDriver.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::CleanType;
using game::GameState;
using game::ResType;
using testing_support::CleanRun;

GameState State() { return game::GameManager::mGameState(); }

// Presses the stick and lets go at once. The touch is enough to start the countdown, and the robot
// isn't left driving through the long waits that follow.
void Touch(CleanRun& r) {
  testing_support::StickDriver stick(r.world(), *game::JoystickControl::Instance());
  stick.Hold({0, 40});
  stick.LetGo();
}

// The countdown falls by 1 each second, and the waits end on half seconds so that no check lands
// on a tick. After 49.5 s there have been 49 ticks, leaving 11; after 50.5 s it shows 10, after
// 60.5 s it shows 0, and the tick at 61 s fails the run.
TEST(CleanCountdown, TheFirstTouchStartsItAndTheRunFailsOnTheTickAfterZero) {
  CleanRun r;
  game::CleansweepingTitlePanel* title = r.title();
  ASSERT_NE(title, nullptr);
  // No touch: nothing counts down.
  r.world().StepSeconds(70);
  // The 70 seconds are longer than the whole countdown, so one that had started by itself would
  // have failed the run by now.
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_EQ(title->f_time, 60);
  Touch(r);
  EXPECT_TRUE(title->CountingDown());
  r.world().StepSeconds(49.5);
  EXPECT_EQ(title->f_time, 11);
  // The animator is off at 11 and on at 10, which pins the boundary from both sides.
  EXPECT_FALSE(title->an_time->enabled());
  r.world().StepSeconds(1);
  EXPECT_EQ(title->f_time, 10);
  EXPECT_TRUE(title->an_time->enabled());
  r.world().StepSeconds(10);
  EXPECT_EQ(title->f_time, 0);
  EXPECT_EQ(State(), GameState::Playing);
  r.world().StepSeconds(1);
  EXPECT_EQ(State(), GameState::Fail);
  EXPECT_FALSE(title->object().activeInHierarchy());
}

TEST(CleanCountdown, APauseHoldsItAndAWinStopsIt) {
  CleanRun r;
  game::CleansweepingTitlePanel* title = r.title();
  Touch(r);
  r.world().StepSeconds(5.5);
  // Five whole ticks fit in 5.5 s, so 60 has become 55.
  EXPECT_EQ(title->f_time, 55);
  game::GameManager::Instance()->GamePause();
  r.world().StepSeconds(30);
  EXPECT_EQ(title->f_time, 55);
  game::GameManager::Instance()->GameResume();
  r.ScoreDownTo(0);
  EXPECT_EQ(State(), GameState::Success);
  // More than the 55 seconds that were left. A countdown that ran on after the win would reach its
  // end in this time and turn Success into Fail.
  r.world().StepSeconds(70);
  EXPECT_EQ(State(), GameState::Success);
}

// A heads-up panel built in code with marks at 0.3, 0.6, 0.9 and 1.0 (gauge sizes 1..4).
struct Gauge : ::testing::Test {
  testing_support::TestWorld w;
  game::CleansweepingTitlePanel* panel = nullptr;
  void SetUp() override {
    panel = w.Create("Title")->AddComponent<game::CleansweepingTitlePanel>();
    const float fills[] = {0.3f, 0.6f, 0.9f, 1.0f};
    // The sizes 1 to 4 differ so that a result tells which chest's gauge was chosen, and the
    // sprite name "open" lets a test count the opened ones.
    for (int i = 0; i < 4; ++i) {
      game::ChestsData c;
      c.fill = fills[i];
      c.size = static_cast<float>(i + 1);
      c.icon = w.Create("Chest")->AddComponent<engine::Image>();
      c.icon_Open = "open";
      panel->chests.push_back(c);
    }
  }
};

// UpdateTime is given what is still to be scored, returns the level and fills in the gauge. With
// 13 of 20 the share is 0.65, past 0.3 and 0.6: two chests open, level 2, the third gauge, filled
// (0.65 - 0.6) / (0.9 - 0.6). With 18 the share lies right on 0.9, which counts as reached, so the
// next gauge starts empty. From 20 on the level stays at 3, the last index, and the fill stays at
// 1.
TEST_F(Gauge, AScoreGivesTheGoalLevelAndTheWayToTheNextMark) {
  struct Case {
    int scored;
    int level;
    float fill, size;
    int opened;
  };
  panel->UpdateMaxTime(20);
  for (const Case& c : {Case{0, 0, 0, 1, 0}, Case{5, 0, 0.25f / 0.3f, 1, 0}, Case{13, 2, (0.65f - 0.6f) / 0.3f, 3, 2},
                        Case{18, 3, 0, 4, 3}, Case{20, 3, 1, 4, 4}, Case{21, 3, 1, 4, 4}}) {
    SCOPED_TRACE("scored " + std::to_string(c.scored));
    // Neither result can be -1, so an output that was left unset shows up.
    float fill = -1, size = -1;
    EXPECT_EQ(panel->UpdateTime(20 - c.scored, fill, size), c.level);
    EXPECT_NEAR(fill, c.fill, 1e-4);
    EXPECT_EQ(size, c.size);
    int opened = 0;
    for (const game::ChestsData& chest : panel->chests) opened += chest.icon->sprite == "open";
    EXPECT_EQ(opened, c.opened);
  }
}

// A share of a zero target would be a division by zero. The level and fill must come out as 0 and
// the size as a real number, even with -2 left, which means two pieces were scored.
TEST_F(Gauge, ATargetOfZeroLeavesBarLevelAndGaugeEmpty) {
  panel->UpdateMaxTime(0);
  float fill = -1, size = -1;
  EXPECT_EQ(panel->UpdateTime(-2, fill, size), 0);
  EXPECT_EQ(fill, 0);
  EXPECT_FALSE(std::isnan(size));
}

// The result panel over rows of the test's own: chest k pays 10 (k + 1) coins and k + 1
// diamonds.
struct Result : ::testing::Test {
  std::unique_ptr<CleanRun> r;
  int coin0 = 0, diamond0 = 0;
  // The run goes first, because its manager points at a row of the table that the reset clears.
  // The reset keeps these rows out of later tests.
  void TearDown() override {
    r.reset();
    game::ConfigManager::Reset();
  }
  // Builds a fresh run and ends it with the given score, so one test can go through several
  // results. The order matters: the balances are read before the payout, and the counts are set
  // before the state change that brings up the result panel.
  void End(int target, int scored, GameState state) {
    r.reset();
    game::ConfigManager::Reset();
    r = std::make_unique<CleanRun>(CleanType::Clean, 1, testing_support::TestWorldOptions{}, [] {
      game::ConfigManager::Initialize();
      // The fields are key, path, prefab, coins per chest and diamonds per chest. Opening the
      // first three chests thus pays 10 + 20 + 30 = 60 coins and 1 + 2 + 3 = 6 diamonds.
      game::CleanStageTemplate::SetSerializeCsv("Clean1%^%Prefabs/Clean/%^%Clean_1%^%10,20,30,40%^%1,2,3,4");
    });
    game::GameData& d = game::GameData::Instance();
    coin0 = d.GetResourceByType(ResType::Coin);
    diamond0 = d.GetResourceByType(ResType::Diamond);
    game::CleanStageManager* m = r->manager();
    m->StageMaxCount = target;
    // The count is what is left, so an overshoot makes it negative: 21 scored of 20 gives -1.
    m->StageCount = target - scored;
    game::GameManager::Instance()->ChangeGameState(state);
    r->world().Step();
  }
  int Coins() const { return game::GameData::Instance().GetResourceByType(ResType::Coin) - coin0; }
  int Diamonds() const { return game::GameData::Instance().GetResourceByType(ResType::Diamond) - diamond0; }
  // The default of 1 stands for a level not yet saved, so 2 means that one run was booked.
  int Level() const { return engine::Prefs::GetInt("CleanStageLevelClean", 1); }
};

// 15 of 20 is 0.75 and opens three chests, while 4 of 20 is 0.2 and opens none. With a target of 0
// there is no share to go by: the win opens all four chests and the fail opens none. The level
// moves on in every case, even after a fail that pays nothing.
TEST_F(Result, TheShareReachedOpensTheChestsAndEveryCollectedRunIsBooked) {
  struct Case {
    int target, scored;
    GameState state;
    size_t chests;
    int coins, diamonds;
  };
  for (const Case& c : {Case{20, 15, GameState::Fail, 3, 60, 6}, Case{20, 4, GameState::Fail, 0, 0, 0}, Case{20, 21, GameState::Success, 4, 100, 10},
                        Case{0, 1, GameState::Success, 4, 100, 10}, Case{0, 0, GameState::Fail, 0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.scored) + " of " + std::to_string(c.target));
    End(c.target, c.scored, c.state);
    game::CleansweepingPanel* p = r->panel();
    ASSERT_TRUE(p && p->object().activeInHierarchy());
    r->world().StepSeconds(4);
    EXPECT_EQ(p->openedChestList.size(), c.chests);
    EXPECT_TRUE(p->isAniEnd);
    p->OnHomeClick();
    // The payout comes 2.5 seconds after the press, so the balances are read just after that.
    r->world().StepSeconds(2.6);
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(Diamonds(), c.diamonds);
    EXPECT_EQ(Level(), 2);
  }
}

// The end is due at 2 + 1.1 + 0.1 = 3.2 s, between the two checks at 3.15 and 3.25. Had the share
// been cut to 1, it would already have come at 3.1 s and the first check would fail.
TEST_F(Result, AnOvershotBarFillsForAsManySecondsAsItsShare) {
  End(20, 22, GameState::Success);  // 1.1 of the target
  game::CleansweepingPanel* p = r->panel();
  // 2 s of wait, 1.1 s of filling, the end 0.1 s later.
  r->world().StepSeconds(3.15);
  EXPECT_FALSE(p->isAniEnd);
  r->world().StepSeconds(0.1);
  EXPECT_TRUE(p->isAniEnd);
  EXPECT_EQ(p->openedChestList.size(), 4u);
}

// All four chests hold 100 coins and 10 diamonds, so 200 and 20 mean doubled once: a second
// doubling would give 400, and a second booking would raise the level to 3.
TEST_F(Result, DoublingOnceAndTwoPressesPayOnceAtTwoAndAHalfRealSeconds) {
  End(20, 20, GameState::Success);
  game::CleansweepingPanel* p = r->panel();
  r->world().StepSeconds(3.5);
  p->OnDoubleRewardClick();
  r->world().StepSeconds(2.5);
  p->OnDoubleRewardClick();
  p->OnHomeClick();
  p->OnHomeClick();
  // Game time stands still from here on, so the payout can come about only if its wait runs on
  // real time. It is still due at 2.4 s and done at 2.6 s.
  r->world()->time().SetTimeScale(0);
  r->world().StepSeconds(2.4);
  EXPECT_EQ(Coins(), 0);
  r->world().StepSeconds(0.2);
  EXPECT_EQ(Coins(), 200);
  EXPECT_EQ(Diamonds(), 20);
  EXPECT_EQ(Level(), 2);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(ResType::Card), 0);
  int finishes = 0;
  // Each matching event adds 1, so a second press that sent the event again would show as 2. The
  // variant's name comes first in the event's name, hence the double "Clean".
  for (const auto& [e, params] : r->game.AnalyticsSent()) finishes += e == "CleanCleanStageFinish" && params.find("isDouble,True") != std::string::npos;
  EXPECT_EQ(finishes, 1);
}

}  // namespace
