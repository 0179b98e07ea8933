// The gate stages' fail panel: its countdown in scaled time, the tap that skips a second, the
// second stage once it has run out or hidden, the revive into one of the stage's bodies and the
// restart into the saved run.
#include "engine/core/SceneObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/StageControl.h"
#include "game/stages/panels/FailPanel.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

using game::FailPanel;
using game::GameState;

namespace {

class CountdownFailPanel : public testing::Test {
 protected:
  void SetUp() override {
    run = game.NewRun();
    // The stage is chosen before its scene is loaded, so the scene comes up with stage 1 as the
    // current one.
    game::StageControl::Instance()->SetCurrentStage(1);
    run->LoadScene("GameSceneReal");
    run->StepSeconds(0.5);
  }
  // Going through Playing makes each Fail a fresh change of state, so the helper can be called
  // again after a revive. A panel that exists but is hidden gives null.
  FailPanel* Fail() {
    game::GameManager::Instance()->ChangeGameState(GameState::Playing);
    game::GameManager::Instance()->ChangeGameState(GameState::Fail);
    run->Step();
    FailPanel* p = (*run)->FindObjectOfType<FailPanel>();
    return p && p->object().activeInHierarchy() ? p : nullptr;
  }
  // Looks at the first entry only, taking the list to be switched as a whole; an empty list counts
  // as not shown.
  static bool Shown(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    return !list.empty() && list.front()->activeSelf();
  }
  testing_support::GameHarness game;
  std::unique_ptr<testing_support::TestWorld> run;
};

TEST_F(CountdownFailPanel, CountsDownInScaledTimeAndATapSkipsToTheNextSecond) {
  // The 35 coins must be saved before the panel opens, as its text is checked right after it
  // appears.
  game::GameData::Instance().SaveTempRes(game::ResType::Coin, 1, 35);
  game::GameData::Instance().InitTempStageRes(1);
  FailPanel* panel = Fail();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->mCoinText->text, "+35");
  EXPECT_TRUE(Shown(panel->stage1List));
  EXPECT_FALSE(Shown(panel->stage2List));
  EXPECT_EQ(panel->LastIntTime, 9);
  const float left = panel->LeftTime;
  (*run)->time().SetTimeScale(0);
  run->StepSeconds(2);
  EXPECT_FLOAT_EQ(panel->LeftTime, left);  // a paused game holds it
  (*run)->time().SetTimeScale(1);
  // LastIntTime is the whole seconds left, rounded down, and the label shows one more. From 9.98,
  // for example, 1.2 s lead to 8.78: the count holds 8 and the label reads 9.
  run->StepSeconds(1.2);
  EXPECT_EQ(panel->LastIntTime, 8);
  EXPECT_EQ(panel->countDownAnimator->GetComponent<engine::Text>()->text, "9");  // the whole second under way
  panel->OnBgClick();
  // The tap cuts off the fraction and lands on exactly 8, and the count already moves on to 7.
  EXPECT_FLOAT_EQ(panel->LeftTime, 8);
  EXPECT_EQ(panel->LastIntTime, 7);
  run->StepSeconds(8.2);
  EXPECT_EQ(panel->state, 2);
  EXPECT_TRUE(Shown(panel->stage2List));
  run->StepSeconds(0.5);
  EXPECT_FALSE(Shown(panel->stage1List));  // once the second stage has come in
}

TEST_F(CountdownFailPanel, ARevivePlaysOnInOneOfTheStagesBodiesAndLaterFailsSkipTheCount) {
  FailPanel* panel = Fail();
  ASSERT_NE(panel, nullptr);
  panel->OnRebornClick();
  run->StepSeconds(0.5);
  EXPECT_NE(game::GameManager::mGameState(), GameState::Fail);
  EXPECT_FALSE(panel->object().activeSelf());
  EXPECT_EQ(panel->state, 2);
  bool sent = false;
  // Finding the text at position 0 makes this a prefix test; what follows the stage number is left
  // open.
  for (const auto& [event, params] : game.AnalyticsSent()) sent |= event == "Reborn" && params.rfind("stage,1", 0) == 0;
  EXPECT_TRUE(sent);
  // The panel keeps state 2 after the revive, so this second fail opens directly in the second
  // stage.
  panel = Fail();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(Shown(panel->stage2List));
  EXPECT_FALSE(Shown(panel->stage1List));
}

TEST_F(CountdownFailPanel, WithoutBodiesTheRevivePressDoesNothing) {
  // Emptied before the panel opens, so it finds no body to offer. The press then leaves both the
  // state and the panel as they were.
  game::StageControl::Instance()->CurrentStageConfig()->rebornEnemys.clear();
  FailPanel* panel = Fail();
  ASSERT_NE(panel, nullptr);
  panel->OnRebornClick();
  run->StepSeconds(1);
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Fail);
  EXPECT_TRUE(panel->object().activeSelf());
}

TEST_F(CountdownFailPanel, RestartBuildsTheSavedRunAgain) {
  FailPanel* panel = Fail();
  ASSERT_NE(panel, nullptr);
  panel->OnRestartClick();
  panel->OnRestartClick();  // swallowed
  int fails = 0;
  for (const auto& [event, params] : game.AnalyticsSent())
    if (event == "StageFail") {
      ++fails;
      EXPECT_NE(params.find("stage,1"), std::string::npos) << params;
      EXPECT_NE(params.find("stageProcess,0"), std::string::npos) << params;
    }
  EXPECT_EQ(fails, 1);
  // The state changes with the press itself; the scene needs the following seconds to come back.
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Prepare);
  run->StepSeconds(8);
  EXPECT_EQ((*run)->scenes().activeSceneName(), "GameSceneReal");
  EXPECT_EQ(game::StageControl::Instance()->GetStageProgress(1), 0);
}

}  // namespace
