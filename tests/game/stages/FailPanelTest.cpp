// The main stage's fail panel: the pointer's choice, the free revive once per scene, and a
// body that is missing.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/panels/FailPanelNew.h"
#include "tests/support/combat/MainStageRun.h"

#include <gtest/gtest.h>

using game::FailPanelNew;
using game::GameState;
using testing_support::MainStageRun;

namespace {

// Playing comes first so that a repeated call is again a change into Fail; the step gives the
// panel time to appear.
FailPanelNew* Fail(MainStageRun& s) {
  game::GameManager::Instance()->ChangeGameState(GameState::Playing);
  game::GameManager::Instance()->ChangeGameState(GameState::Fail);
  s.world().Step();
  return s.world()->FindObjectOfType<FailPanelNew>();
}

TEST(FailPanel, ThePointerChoosesTheCardUnderIt) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  FailPanelNew* panel = Fail(s);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->rebornEnemys.size(), 4u);
  // Four cards share a width of 580, so each takes 145: 144 is still card 0, 145 is card 1 and 290
  // card 2. At 580 the division would give 4, which is held to the last card, 3.
  const struct {
    float x;
    int card;
  } cases[] = {{0, 0}, {144, 0}, {145, 1}, {290, 2}, {579, 3}, {580, 3}};
  for (const auto& c : cases) {
    panel->pointPos.x = c.x;
    panel->isReverseMove = false;
    // A step of zero time leaves the pointer where it was put and only works out the card.
    panel->MovePointer(0);
    EXPECT_EQ(panel->chooseIndex, c.card) << c.x;
  }
  // Past the end it turns back.
  panel->pointPos.x = 570;
  panel->MovePointer(0.1f);
  // The move from 570 would pass the end, so the pointer stops at exactly 580 and its direction is
  // reversed.
  EXPECT_FLOAT_EQ(panel->pointPos.x, 580);
  EXPECT_TRUE(panel->isReverseMove);
}

TEST(FailPanel, TheFreeReviveIsOfferedOncePerScene) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  FailPanelNew* panel = Fail(s);
  EXPECT_TRUE(panel->freeRebornBtnGo->activeSelf());
  EXPECT_FALSE(panel->rebornBtnGo->activeSelf());
  // Hidden and failed again without reloading the scene, so the panel must remember that the free
  // revive was already offered.
  panel->object().SetActive(false);
  panel = Fail(s);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->freeRebornBtnGo->activeSelf());
  EXPECT_TRUE(panel->rebornBtnGo->activeSelf());
}

TEST(FailPanel, AMissingBodyRefusesTheReviveAndTheRunStaysLost) {
  MainStageRun s;
  ASSERT_TRUE(s.Land());
  FailPanelNew* panel = Fail(s);
  // All four names are replaced because the pointer may stand on any card when the button is
  // pressed.
  panel->rebornEnemys = {"NoSuchBody", "NoSuchBody", "NoSuchBody", "NoSuchBody"};
  panel->OnFreeRebornClick();
  s.world().Step();
  EXPECT_TRUE(s.world().log().ContainsError("NoSuchBody is null"));
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Fail);
  EXPECT_TRUE(panel->object().activeSelf());
}

TEST(FailPanel, RestartGoesHomeWithTheSameLevelAndWithoutThisRunsSlimes) {
  MainStageRun s(3);
  ASSERT_TRUE(s.Land());
  // Gives this run a saved slime, so that the check at the end has something to see removed.
  s.players()->AddSavedHostageSlime(2);
  FailPanelNew* panel = Fail(s);
  panel->OnRestartClick();
  // Leaves time for the loading screen before the home scene is checked.
  s.world().StepSeconds(8);
  EXPECT_EQ(s.world()->scenes().activeSceneName(), "Mainbase");
  EXPECT_EQ(s.game.store().GetInt("StageLevel"), 3);
  EXPECT_EQ(s.game.store().GetString("HOSTAGE_LEVEL_INFO"), "");
}

}  // namespace
