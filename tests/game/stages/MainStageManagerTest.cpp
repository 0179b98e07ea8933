// The main campaign's manager: the saved level as it reads and writes it, what a won stage
// keeps, and the stage it builds.
#include "engine/prefs/PrefsStore.h"
#include "engine/core/Transform.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/StageTemplate.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/offered/IOfferedEnemyStage.h"
#include "tests/support/GameHarness.h"
#include "tests/support/combat/MainStageRun.h"

#include <gtest/gtest.h>

#include <optional>

using game::MainStageManager;
using testing_support::GameHarness;
using testing_support::MainStageRun;

namespace {

// Checks the campaign manager from both ends: the level number it reads from and writes to the
// save, and the stage it builds from that number. Tests about saved values seed the GameHarness
// store before NewRun and then call StageFinish directly, without playing a stage. Tests about
// parts, the hero's place or analytics use MainStageRun, which builds the stage whose number it is
// given.
constexpr std::string_view kLevel = MainStageManager::kStageLevelKey;

TEST(MainStageManager, TheSavedLevelReadsWithinTheCampaignAndAWinRaisesIt) {
  struct Case {
    std::optional<int> stored;
    int reads;
    int storedAfterWin;
  };
  // Reads are held to 1 to 420, and a win writes the level as read plus one, not the stored number
  // plus one. So -5 reads as 1 and becomes 2, while 421 reads as 420 and is written as 421 again.
  const Case cases[] = {
      {std::nullopt, 1, 2},
      {0, 1, 2},     // a damaged value plays the first stage
      {-5, 1, 2},
      {419, 419, 420},
      {420, 420, 421},  // the last stage won still writes one more...
      {421, 420, 421},  // ...which plays the last stage again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    GameHarness game;
    if (c.stored) game.store().SetInt(kLevel, *c.stored);
    auto run = game.NewRun();
    MainStageManager* m = MainStageManager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->GetCurrentStageLevel(), c.reads);
    EXPECT_EQ(game::GameDataLinks::MainStageLevel(), c.reads);
    m->StageFinish(false);
    // The default of -1 is no level a win could write, so a missing write shows up as a failure.
    EXPECT_EQ(game.store().GetInt(kLevel, -1), c.storedAfterWin);
    EXPECT_EQ(m->GetCurrentStageLevel(), std::min(c.storedAfterWin, 420));
  }
}

TEST(MainStageManager, OnlyTheFirstTwoStagesSetTheirFlags) {
  // Level 3 is the control, where neither flag may be set. Each level gets a fresh harness, so a
  // flag set by level 1 cannot be taken for one set by level 2.
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    GameHarness game;
    game.store().SetInt(kLevel, level);
    auto run = game.NewRun();
    MainStageManager::Instance()->StageFinish(true);
    EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishFirstStage, 0), level == 1 ? 1 : 0);
    EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishSecondStage, 0), level == 2 ? 1 : 0);
  }
}

TEST(MainStageManager, AMissingRowBuildsNothing) {
  GameHarness game;
  auto run = game.NewRun();
  MainStageManager* m = MainStageManager::Instance();
  engine::SceneObject* root = run->Create("Root");
  // 9999 is far past the last stage, 420, so it has no row. The failure must show in three ways:
  // the false result, the logged number and an empty part list.
  EXPECT_FALSE(m->CreateStage(9999, *root));
  EXPECT_TRUE(run->log().Contains("Stage Config Error9999"));
  EXPECT_TRUE(m->levelParts.empty());
}

TEST(MainStageManager, BuildsTheSavedStageWithItsPartsAndStandsTheHeroAtItsStart) {
  MainStageRun s(4);
  MainStageManager* m = s.manager();
  ASSERT_NE(m->CurrentStageConfig, nullptr);
  EXPECT_EQ(m->CurrentStageNo, 4);
  EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::MainStage);
  // Stage 4: the start, three battles and the boss; the battle parts and the boss have marks.
  EXPECT_EQ(m->levelParts.size(), 5u);
  EXPECT_EQ(m->battlePartCount, 4);
  ASSERT_NE(s.Part("Start"), nullptr);
  const engine::Vec3 stand = s.Part("Start")->logicWallControl->standPointTrans->position();
  const engine::Vec3 at = s.hero()->transform().position();
  // Only x and z are compared with the stand point; the hero's height is left out.
  EXPECT_NEAR(at.x, stand.x, 1e-3);
  EXPECT_NEAR(at.z, stand.z, 1e-3);
  bool started = false;
  // Finding the text at position 0 makes this a prefix test, and the comma after the 4 keeps a
  // stage such as 41 from matching. If the event was sent more than once, the last one decides.
  for (const auto& [event, params] : s.game.AnalyticsSent())
    if (event == "MainStageStart") started = params.rfind("stageNo,4,", 0) == 0;
  EXPECT_TRUE(started);
}

TEST(MainStageManager, AWinKeepsTheCarriedSlimesAndThisStagesRescues) {
  GameHarness game;
  // Two slimes carried in from the hub (its farm still locked) and one rescued here.
  game.store().SetString(game::PlayerContainer::kHostageLevelKey, "2,3");
  // The carried slimes are in the store before the run begins, so that the player container can
  // take them up when the scene loads.
  auto run = game.NewRun();
  run->LoadScene("MainStage");
  run->StepSeconds(0.5);
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  ASSERT_NE(pc, nullptr);
  pc->AddSavedHostageSlime(1);
  MainStageManager::Instance()->StageFinish(false);
  // Carried slimes keep their order and the rescue is added at the end. The written list has a
  // comma after each entry, while the seeded "2,3" shows that a list without the last comma is
  // read as well.
  EXPECT_EQ(game.store().GetString(game::PlayerContainer::kHostageLevelKey), "2,3,1,");
}

}  // namespace

namespace {

TEST(MainStageManager, TellsTheOfferedBodiesTheStageAndItsKinds) {
  // With no stage built, the instance can still be asked and answers false, so a caller needs no
  // check for a running stage first.
  const game::IOfferedEnemyStage& none = game::IOfferedEnemyStage::Instance();
  std::string kinds;
  EXPECT_FALSE(none.GetAdCharacter(kinds));
  MainStageRun s(2);
  // The instance is asked for again once the stage exists, because the reference taken before may
  // name a different object.
  const game::IOfferedEnemyStage& stage = game::IOfferedEnemyStage::Instance();
  EXPECT_EQ(stage.CurrentStageNo(), 2);
  ASSERT_TRUE(stage.GetAdCharacter(kinds));
  EXPECT_EQ(kinds, game::StageTemplate::Tem(2)->adCharacter);
  // Without this check the comparison above would also pass if the table row and the answer were
  // both empty.
  EXPECT_FALSE(kinds.empty());
}

}  // namespace
