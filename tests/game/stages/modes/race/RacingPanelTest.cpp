// The Race result panel: the bar against the row's maximum, the chests it opens and what they
// pay, doubling once, one collection per showing, the credit on real time, and nothing paid
// when the scene is left first.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/race/RacingPanel.h"
#include "tests/support/combat/RaceRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::GameState;
using game::ResType;
using testing_support::RaceRun;

// Each test sets up a one-row stage table, ends a race with a chosen score and then plays the user
// by calling the result panel's button handlers. End() opens the panel and notes the balances,
// FinishBar() lets the bar fill, a press on home starts the delayed credit, and Paid() gives the
// difference from the noted balances. That order matters, since presses made while the bar is
// filling are ignored. The saved level tells whether the race was booked as well as paid.
void Row(const std::string& coin, int maxScore) {
  game::ConfigManager::Initialize();
  game::RaceStageTemplate::SetSerializeCsv("1%^%Prefabs/Race/%^%Race_1%^%" + coin + "%^%1,2,3,4%^%0,1,1,2%^%" + std::to_string(maxScore) +
                                           "%^%RaceTaxi");
}

struct Balances {
  int coin, diamond, card;
  static Balances Now() {
    game::GameData& d = game::GameData::Instance();
    return {d.GetResourceByType(ResType::Coin), d.GetResourceByType(ResType::Diamond), d.GetResourceByType(ResType::Card)};
  }
};

struct PanelRun : ::testing::Test {
  std::unique_ptr<RaceRun> r;
  game::RacingPanel* panel = nullptr;
  Balances start{};

  void TearDown() override {
    // The race goes first, so the table is not taken away from a world that is still running.
    r.reset();
    game::ConfigManager::Reset();
  }
  // A race of the row above ended in `state` with `score`; the panel is open.
  void End(int score, GameState state = GameState::Success, const std::string& coin = "10,20,30,40", int maxScore = 40) {
    // Loops call End() several times in one test, so the former race and its table are cleared
    // here and not only in TearDown.
    r.reset();  // one world at a time
    game::ConfigManager::Reset();
    r = std::make_unique<RaceRun>(1, testing_support::TestWorldOptions{}, [coin, maxScore] { Row(coin, maxScore); });
    // Taken once the race exists and before it ends, so the difference holds just what the panel
    // pays.
    start = Balances::Now();
    // The score has to be in place before the state changes, because that change opens the panel
    // that measures it.
    r->manager()->StageScore = score;
    game::GameManager::Instance()->ChangeGameState(state);
    r->world().Step();
    panel = r->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->object().activeInHierarchy());
  }
  // Longer than the bar needs: a test below finds it unfinished at 2.5 s and full at 3.05 s.
  void FinishBar() { r->world().StepSeconds(3.2); }
  Balances Paid() const {
    const Balances now = Balances::Now();
    return {now.coin - start.coin, now.diamond - start.diamond, now.card - start.card};
  }
  // Falls back to 1, the level of a player who has no finished race stored.
  int Level() const { return engine::Prefs::GetInt("RaceStageLevel", 1); }
};

TEST_F(PanelRun, TheScoreOpensTheChestsItReachesAndCollectingPaysThem) {
  struct Case {
    int score;
    GameState state;
    size_t chests;
    Balances paid;
  };
  // Each quarter of the maximum of 40 opens a chest. A score of 20 opens two and pays 10 + 20
  // coins, 1 + 2 diamonds and 0 + 1 cards; 55 opens no more than the four there are, worth 100, 10
  // and 4. A failed race is paid by the same rule: 30 opens three.
  for (const Case& c : {Case{0, GameState::Success, 0, {0, 0, 0}}, Case{20, GameState::Success, 2, {30, 3, 1}},
                        Case{40, GameState::Success, 4, {100, 10, 4}}, Case{55, GameState::Success, 4, {100, 10, 4}},
                        Case{30, GameState::Fail, 3, {60, 6, 2}}}) {
    SCOPED_TRACE("score " + std::to_string(c.score));
    End(c.score, c.state);
    FinishBar();
    EXPECT_EQ(panel->openedChestList.size(), c.chests);
    EXPECT_TRUE(panel->isAniEnd);
    panel->OnHomeClick();
    // Just past the 2.5 s that lie between the press and the credit.
    r->world().StepSeconds(2.6);
    const Balances paid = Paid();
    EXPECT_EQ(paid.coin, c.paid.coin);
    EXPECT_EQ(paid.diamond, c.paid.diamond);
    EXPECT_EQ(paid.card, c.paid.card);
    // Every collected run is booked, a score of 0 or a Fail too.
    EXPECT_EQ(Level(), 2);
  }
}

TEST_F(PanelRun, AChestsLabelsRiseOneAboveTheOther) {
  // Chest 2 pays 20 coins, 2 diamonds and 1 card.
  End(20);
  FinishBar();
  std::vector<float> heights;
  // Index 1 is the second chest. Children without a RectTransform are passed over, and the heights
  // are sorted afterwards, so the order of the children does not matter.
  for (engine::Transform* child : panel->chestImageList[1].icon->transform().children())
    if (auto* rect = child->object().GetComponent<engine::RectTransform>()) heights.push_back(rect->anchoredPosition().y);
  std::sort(heights.begin(), heights.end());
  ASSERT_EQ(heights.size(), 3u);
  EXPECT_FLOAT_EQ(heights[0], 120);
  EXPECT_FLOAT_EQ(heights[1], 240);
  EXPECT_FLOAT_EQ(heights[2], 360);
}

TEST_F(PanelRun, AboveTheMaximumTheBarIsFullOneSecondAfterItStarts) {
  End(44);
  r->world().StepSeconds(2.5);
  EXPECT_LT(panel->fillImage->fillAmount, 1);
  r->world().StepSeconds(0.55);
  EXPECT_GE(panel->fillImage->fillAmount, 1);
  EXPECT_EQ(panel->openedChestList.size(), 4u);
}

TEST_F(PanelRun, ButtonsBeforeTheBarEndsDoNothing) {
  End(40);
  r->world().StepSeconds(2.5);
  panel->OnDoubleRewardClick();
  panel->OnHomeClick();
  EXPECT_FALSE(panel->canClose);
  EXPECT_FALSE(panel->isDouble);
  // Waits longer than the credit takes, which shows that an early press is dropped and not held
  // back until the bar is done.
  r->world().StepSeconds(4);
  EXPECT_EQ(Paid().coin, 0);
  EXPECT_EQ(Level(), 1);
}

TEST_F(PanelRun, DoublingOnceDoublesEveryChestAndIsBookedAsDoubled) {
  End(40);
  FinishBar();
  panel->OnDoubleRewardClick();
  r->world().StepSeconds(2.5);
  panel->OnDoubleRewardClick();  // a second double does nothing
  // Four chests hold 10 + 20 + 30 + 40 = 100 coins, doubled to 200; a second doubling would show
  // here as a larger sum.
  EXPECT_EQ(panel->tempCoin, 200);
  panel->OnHomeClick();
  r->world().StepSeconds(2.6);
  EXPECT_EQ(Paid().coin, 200);
  EXPECT_EQ(Paid().diamond, 20);
  EXPECT_EQ(Paid().card, 8);
  bool doubled = false;
  // The flag is searched for inside the parameters, since the level and the time come before it.
  for (const auto& [e, p] : r->game.AnalyticsSent()) doubled = doubled || (e == "RaceStageFinish" && p.find("isDouble,True") != std::string::npos);
  EXPECT_TRUE(doubled);
}

TEST_F(PanelRun, OneShowingCollectsOnce) {
  struct Case {
    const char* name;
    void (*press)(game::RacingPanel&);
  };
  const Case cases[] = {
      {"home twice", [](game::RacingPanel& p) { p.OnHomeClick(); p.OnHomeClick(); }},
      // Home first: the double that follows in the same frame pays nothing extra.
      {"home then double", [](game::RacingPanel& p) { p.OnHomeClick(); p.OnDoubleRewardClick(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new race for each case, so the balances and the panel's state start afresh.
    End(40);
    FinishBar();
    c.press(*panel);
    r->world().StepSeconds(1);
    // Pressed again after one second, while the first credit is still pending. The two seconds
    // that follow carry the test past the time a second credit would need after the first press.
    c.press(*panel);
    r->world().StepSeconds(2);
    EXPECT_EQ(Paid().coin, 100);
    EXPECT_EQ(Level(), 2);
  }
}

TEST_F(PanelRun, TheCreditComesAfterTwoAndAHalfRealSecondsEvenWhenPaused) {
  End(40);
  FinishBar();
  panel->OnHomeClick();
  // Game time stands still from here, so the credit can come only from a wait on real time:
  // nothing after 2.4 s, paid after 2.6 s.
  r->world()->time().SetTimeScale(0);
  r->world().StepSeconds(2.4);
  EXPECT_EQ(Paid().coin, 0);
  r->world().StepSeconds(0.2);
  EXPECT_EQ(Paid().coin, 100);
}

TEST_F(PanelRun, AShortOrBrokenListPaysZeroForTheMissingChestsAndSaysSoOnce) {
  End(40, GameState::Success, "10,x,30");
  FinishBar();
  // The second entry is no number and the fourth is missing, so both count as zero: 10 + 0 + 30 +
  // 0 = 40.
  EXPECT_EQ(panel->tempCoin, 40);
  int said = 0;
  // Counts the log lines that hold the message: two entries are bad, yet one line is expected.
  for (const auto& line : r->world().log().lines()) said += line.text.find("reward row 1: coin") != std::string::npos;
  EXPECT_EQ(said, 1);
}

TEST_F(PanelRun, AMaximumOfZeroMeasuresTheScoreAgainstOne) {
  // Dividing by a maximum of 0 is avoided by using 1 in its place, so a score of 3 is past the end
  // and opens all four chests.
  End(3, GameState::Success, "10,20,30,40", 0);
  FinishBar();
  EXPECT_EQ(panel->openedChestList.size(), 4u);
  EXPECT_GE(panel->fillImage->fillAmount, 1);
}

TEST_F(PanelRun, LeavingTheSceneBeforeTheCreditPaysAndBooksNothing) {
  End(40);
  FinishBar();
  panel->OnHomeClick();
  // One second into the 2.5 s wait the scene is changed. The three seconds after that would be
  // enough for a credit that had outlived its scene.
  r->world().StepSeconds(1);
  r->world().LoadScene("LoadingBlankScene");
  r->world().StepSeconds(3);
  EXPECT_EQ(Paid().coin, 0);
  EXPECT_EQ(Level(), 1);
}

}  // namespace
