// The road from the hub to the first main stage and back, headless and driven only by touches:
// the boot lands in the hub, the hero walks onto the rocket ring, flies to stage 1, clears it,
// claims the reward and is back in the hub with the progress saved.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/base/HostageSlime.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/GameUnlockTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/PortalStage.h"
#include "tests/support/GameHarness.h"
#include "tests/support/UiDriver.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/StagePilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }

bool Arrived(TestWorld& run, const std::string& scene) {
  return Active(run) == scene && !game::LoadingScene::Loading();
}

engine::Vec3 RocketRing(TestWorld& run) {
  engine::SceneObject* ring = run->Find("RocketGate/Ring");
  return ring ? ring->transform().position() : engine::Vec3(0);
}

TEST(HubRoad, FromTheHubThroughTheRocketToStageOneAndBackWithTheProgressSaved) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  auto run = game.NewRun();
  std::vector<std::string> scenes;
  (*run)->scenes().sceneLoaded.push_back([&](engine::Scene& s, engine::LoadSceneMode) { scenes.push_back(s.name()); });
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));

  // First visit: the hero appears at home, the overview of the stages plays, then the stick.
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  // The overview ends with the first gate's lock show: its banner drops back onto its place.
  engine::SceneObject* banner = (*run)->Find("StageGates/Gate1/Banner");
  ASSERT_NE(banner, nullptr);
  const float bannerRest = 3.7f;
  EXPECT_GT(banner->transform().localPosition().y, bannerRest + 1) << "the first gate's lock show plays";
  run->StepSeconds(0.6);
  EXPECT_NEAR(banner->transform().localPosition().y, bannerRest, 1e-3);
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishShowAllStage));
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish(game::PrefsKeys::Process_FinishMainBaseCG));
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);

  ASSERT_TRUE(walk.To(RocketRing(*run), 0.4f, 20));
  ASSERT_TRUE(run->StepUntil([&] { return Active(*run) == "MainStage"; }, 60 * 10));
  EXPECT_EQ(scenes, (std::vector<std::string>{"Application", "LoadingScene", "LoadingBlankScene", "Mainbase",
                                              "LoadingSceneRocket", "LoadingBlankScene", "MainStage"}));

  // Stage 1, played with the stick and the buttons to the victory panel.
  ASSERT_TRUE(run->StepUntil([] { return game::JoystickControl::Instance() && game::JoystickControl::Instance()->enableDrag; }, 60 * 15));
  testing_support::StagePilot pilot(*run);
  ASSERT_TRUE(pilot.PlayUntil([] { return game::GameManager::mGameState() == game::GameState::Success; }, 300))
      << pilot.Describe();
  pilot.Step();  // the finger comes off the stick
  testing_support::UiDriver(*run).Click("Common/UIRoot/CanvasUI/SuccessPanel/Box/Claim");
  auto finishes = [&] {
    const auto sent = game.AnalyticsSent();
    return std::count_if(sent.begin(), sent.end(), [](const auto& e) { return e.first == "MainStageFinish"; });
  };
  run->StepSeconds(2.3);
  EXPECT_EQ(finishes(), 0) << "paid before the icons have flown";
  run->StepSeconds(0.4);
  EXPECT_EQ(finishes(), 1);
  EXPECT_EQ(game.store().GetInt("StageLevel"), 2);
  EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishFirstStage), 1);
  const std::string carried = game.store().GetString(game::PlayerContainer::kHostageLevelKey);

  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 15));
  EXPECT_EQ(scenes.back(), "Mainbase");
  EXPECT_EQ(finishes(), 1);
  ASSERT_TRUE(walk.UntilControl(15));
  // The farm is still closed: the rescued slimes follow the hero and stay stored.
  const long rescued = std::count(carried.begin(), carried.end(), ',');
  long following = 0;
  for (const auto& f : game::PlayerContainer::Instance()->m_followItems)
    following += dynamic_cast<game::HostageSlime*>(f.Get()) != nullptr;
  EXPECT_GE(rescued, 1);
  EXPECT_EQ(following, rescued);
  EXPECT_EQ(game.store().GetString(game::PlayerContainer::kHostageLevelKey), carried);
  EXPECT_EQ(game::GameData::Instance().GetGameStatus(game::GameType::Merge), game::GameStatus::Locked);
  ASSERT_NE(game::GameUnlockTemplate::Tem(game::GameType::Merge), nullptr);
  EXPECT_EQ(game::GameUnlockTemplate::Tem(game::GameType::Merge)->diamond, 0) << "the farm opens for free";

  // At stage 2 the rocket waits for the farm lesson.
  EXPECT_FALSE(game::PortalStage::CanLaunch());
  ASSERT_TRUE(walk.To(RocketRing(*run), 0.4f, 20));
  run->StepSeconds(4);
  EXPECT_EQ(Active(*run), "Mainbase");
  EXPECT_FALSE(game::LoadingScene::Loading());
  EXPECT_FALSE(run->log().ContainsError("no handler")) << "a ring calls a message nobody answers";

}

// The home button, from a main stage and from the mode scenes, asks first and
// then leads back to the hub.
TEST(HubRoad, TheHomeButtonLeadsBackToTheHubFromAStageAndFromAModeScene) {
  struct Case {
    const char* scene;
    const char* button;
  } cases[] = {
      {"MainStage", "Common/UIRoot/CanvasUI/HomeBtn"},
      {"SurviveStage", "Common/UIRoot/CanvasUI/HomeBtn"},
      {"PushRubbish", "Common/UIRoot/CanvasUI/HomeBtn"},
      {"ClearRubbish", "Common/UIRoot/CanvasUI/HomeBtn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    GameHarness game;
    auto run = game.NewRun();
    run->LoadScene(c.scene);
    run->StepSeconds(3);
    testing_support::UiDriver ui(*run);
    ui.Click(c.button);
    ASSERT_TRUE(ui.Exists("Common/CanvasTop/Dialog")) << "asks before leaving";
    ui.Click("Common/CanvasTop/Dialog/Box/OK");
    ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 15));
    EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);
  }
}

}  // namespace
