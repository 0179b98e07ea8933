// The Survive clock on the heads-up display and the Survive result panel: the time texts, the
// chests each shows and pays, the bar's length past the target, doubling, one collection per
// showing, going home at once with nothing to pay, and the credit on real time.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/survive/SurvivePanel.h"
#include "game/stages/modes/survive/SurviveSuccessPanel.h"
#include "tests/support/combat/SurviveRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::GameState;
using game::SurvivePanel;
using game::SurviveSuccessPanel;
using testing_support::SurviveRun;

// Drives the Survive clock by writing StageTime and stepping the world, then reads what the
// heads-up display and the result panel show. The panel tests go through PanelRun::End, which
// builds a fresh run, notes the diamond balance and ends the run in the wanted state. They then
// wait for the bar, press buttons, wait for the credit and compare the balance with the noted one.
// The waits matter, since the bar and the credit both take time.
void SetState(GameState s) { game::GameManager::Instance()->ChangeGameState(s); }
int Diamonds() { return game::GameData::Instance().GetResourceByType(game::ResType::Diamond); }

// The display gets whole seconds, so the cast cuts 65.7 to 65 and it reads 1:05. The panel takes
// the fraction itself and pads the minutes to two digits.
TEST(SurviveTimes, ReadAsMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* hud;
    const char* panel;
  };
  for (const Case& c : {Case{0, "0:00", "00:00"}, Case{65.7f, "1:05", "01:05"}, Case{600, "10:00", "10:00"}}) {
    EXPECT_EQ(SurvivePanel::FormatTime(static_cast<int>(c.seconds)), c.hud);
    EXPECT_EQ(SurviveSuccessPanel::FormatTime(c.seconds), c.panel);
  }
  // 46 of 60 is 0.767, so 77% shows that the value is rounded, not cut. A share above 1 is not
  // capped.
  EXPECT_EQ(SurviveSuccessPanel::Percent(46.f / 60), "77%");
  EXPECT_EQ(SurviveSuccessPanel::Percent(1.1f), "110%");
  // The opened picture lies one folder higher: the "survive/" folder is dropped as well as "open"
  // being added.
  EXPECT_EQ(SurvivePanel::OpenedSprite("UI/Texture/UITexture/survive/surviveChest"), "UI/Texture/UITexture/surviveChestopen");
}

TEST(SurviveHud, ShowsTheClockAndEachChestTheRunReachesOnce) {
  SurviveRun r(1);
  // Chests stand at each quarter of the 60 second target, at 15, 30, 45 and 60, so a record of 30
  // has reached the first two.
  r.game.store().SetInt("SurviveStageTime1", 30);
  SurvivePanel* hud = r.hud();
  ASSERT_NE(hud, nullptr);
  r.world().StepSeconds(0.2);
  EXPECT_EQ(hud->totalTime, 60);
  // The record's chests show opened from the start.
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(hud->chestIconList[k]->sprite.find("open") != std::string::npos, k < 2) << "chest " << k;

  game::SurviveStageManager* m = r.manager();
  SetState(GameState::Playing);
  m->StartSurvive();
  struct Step {
    float time;
    const char* text;
    size_t reached;
  };
  // The list counts this run's chests only: it is empty at 14.9 although the record already shows
  // two opened. Going from 45 to 46 adds nothing, so a chest reached is not entered again.
  for (const Step& s : {Step{14.9f, "0:14", 0}, Step{15.f, "0:15", 1}, Step{31, "0:31", 2}, Step{45, "0:45", 3}, Step{46, "0:46", 3}}) {
    // The extra thousandth keeps a time such as 15 from landing just under its chest's threshold.
    // The clock also moves on during the step, hence the tolerance on the bar below.
    m->StageTime = s.time + 0.001f;
    r.world().Step();
    EXPECT_EQ(hud->timeText->text, s.text);
    EXPECT_NEAR(hud->timeFillImage->fillAmount, s.time / 60, 0.02);
    EXPECT_EQ(hud->openedChestList.size(), s.reached) << s.time;
  }
  EXPECT_EQ(hud->chestIconList[0]->color, engine::Color(1, 1, 1, 1));
  EXPECT_NE(hud->chestIconList[3]->color, engine::Color(1, 1, 1, 1));
  // Success past the target shows the last chest with the final time.
  m->StageTime = 60.01f;
  r.world().Step();
  EXPECT_EQ(hud->openedChestList, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(hud->timeText->text, "1:00");
}

// `panel` points into the run held by `r`, so each call of End makes the earlier pointer invalid.
struct PanelRun : ::testing::Test {
  std::unique_ptr<SurviveRun> r;
  SurviveSuccessPanel* panel = nullptr;
  int start = 0;

  // Day 1 (target 60 s, chests 5, 10, 15, 20) ended in `state` after `seconds`.
  void End(float seconds, GameState state, int record = 0) {
    // The old run has to be gone first. Assigning the new one directly would build it while the
    // old one was still alive.
    r.reset();
    r = std::make_unique<SurviveRun>(1);
    if (record) r->game.store().SetInt("SurviveStageTime1", record);
    start = Diamonds();
    SetState(GameState::Playing);
    r->manager()->StartSurvive();
    // No frame runs between writing the time and ending the run, so the panel shows exactly
    // `seconds`.
    r->manager()->StageTime = seconds;
    SetState(state);
    r->world().Step();
    panel = r->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->object().activeInHierarchy());
  }
  int Paid() const { return Diamonds() - start; }
};

TEST_F(PanelRun, TheTimeOpensTheChestsItReachedAndTheRecordsChestsPayNothing) {
  struct Case {
    float seconds;
    GameState state;
    int record;
    float barSeconds;
    std::vector<int> opened;
    int paid;
    const char* pass;
  };
  // 46 s reaches the chests at 15, 30 and 45 and pays 5 + 10 + 15 = 30. A record of 30 has already
  // taken the first two, which leaves 15. 66 s opens all four for 50. The bar needs 2 s per full
  // target: 46 / 60 * 2 = 1.53 and 66 / 60 * 2 = 2.2.
  const Case cases[] = {
      {46, GameState::Fail, 0, 1.53f, {0, 1, 2}, 30, "77%"},
      {46, GameState::Fail, 30, 1.53f, {0, 1, 2}, 15, "77%"},
      {66, GameState::Success, 0, 2.2f, {0, 1, 2, 3}, 50, "110%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + " s, record " + std::to_string(c.record));
    End(c.seconds, c.state, c.record);
    EXPECT_FALSE(r->manager()->IsInSurvive);
    EXPECT_EQ(panel->mTimeText->text, SurviveSuccessPanel::FormatTime(c.seconds));
    EXPECT_NE(panel->survivePassText->text.find(c.pass), std::string::npos) << panel->survivePassText->text;
    // The record's chests are taken before the bar moves.
    EXPECT_EQ(panel->openedChestList.size(), c.record ? 2u : 0u);
    // The bar starts after 2 s. The two checks sit 0.1 s before its expected end and 0.2 s after
    // it.
    r->world().StepSeconds(2 + c.barSeconds - 0.1);
    EXPECT_FALSE(panel->isAniEnd);
    r->world().StepSeconds(0.3);
    EXPECT_TRUE(panel->isAniEnd);
    // The bar stops at full, while the pass text and the bar's running time go on past the target.
    EXPECT_NEAR(panel->fillImage->fillAmount, std::min(1.f, c.seconds / 60), 0.01);
    std::vector<int> opened = panel->openedChestList;
    std::sort(opened.begin(), opened.end());
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(panel->tempDiamond, c.paid);
    // Chest 2 is paid in every case: its label grows to 1.5 (nearly there by now).
    const auto labels = panel->chestImageList[2].icon->transform().children();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_NEAR(labels[0]->localScale().x, 1.5f, 0.05);
    panel->OnHomeClick();
    r->world().StepSeconds(2.6);
    EXPECT_EQ(Paid(), c.paid);
    EXPECT_EQ(engine::Prefs::GetInt("SurviveStage1", 0), c.state == GameState::Success ? 1 : 0);
    // The default of -1 tells a record that was cleared to 0 from one that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("SurviveStageTime1", -1), 0);
  }
}

// The first button pressed settles the pay: 50 for home, 100 for doubling. Within one press no
// frame runs between the clicks, and the whole press is repeated a second later.
TEST_F(PanelRun, OneShowingPaysOnceAndDoublesOnce) {
  struct Case {
    const char* name;
    void (*press)(SurviveSuccessPanel&);
    int paid;
  };
  const Case cases[] = {
      {"double twice, then home", [](SurviveSuccessPanel& p) { p.OnDoubleRewardClick(); p.OnDoubleRewardClick(); p.OnHomeClick(); }, 100},
      {"home twice", [](SurviveSuccessPanel& p) { p.OnHomeClick(); p.OnHomeClick(); }, 50},
      {"home then double in one frame", [](SurviveSuccessPanel& p) { p.OnHomeClick(); p.OnDoubleRewardClick(); }, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    End(61, GameState::Success);
    // For 61 s the bar ends after 2 + 61 / 60 * 2, about 4.03 s, so the chests are all open before
    // the press.
    r->world().StepSeconds(4.5);
    c.press(*panel);
    r->world().StepSeconds(1);
    c.press(*panel);
    r->world().StepSeconds(2);
    EXPECT_EQ(Paid(), c.paid);
  }
}

TEST_F(PanelRun, NothingToPayBooksAndLeavesAtOnce) {
  // 10 s falls short of the first chest at 15.
  End(10, GameState::Fail);
  r->world().StepSeconds(2.6);
  EXPECT_TRUE(panel->openedChestList.empty());
  // Written after the panel has opened, so the 0 read below can only come from the click. No step
  // lies between the two, which shows that the booking is immediate.
  r->game.store().SetInt("SurviveStageTime1", 5);
  panel->OnHomeClick();
  EXPECT_EQ(engine::Prefs::GetInt("SurviveStageTime1", -1), 0);
  bool booked = false;
  for (const auto& [e, p] : r->game.AnalyticsSent()) booked = booked || e == "SurviveStageFinish";
  EXPECT_TRUE(booked);
  r->world().StepSeconds(0.2);
  EXPECT_EQ(Paid(), 0);
}

TEST_F(PanelRun, TheCreditComesAfterTwoAndAHalfRealSecondsEvenWhenPaused) {
  End(61, GameState::Success);
  r->world().StepSeconds(4.5);
  panel->OnHomeClick();
  // A time scale of 0 stops game time while StepSeconds still passes real time. The credit is
  // absent after 2.4 s and there after 2.6 s.
  r->world()->time().SetTimeScale(0);
  r->world().StepSeconds(2.4);
  EXPECT_EQ(Paid(), 0);
  r->world().StepSeconds(0.2);
  EXPECT_EQ(Paid(), 50);
}

}  // namespace
