// The application object's start-up, run synchronously while the boot scene is built.
#include "game/framework/app/GameApplication.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/framework/sound/Sound2D.h"
#include "game/framework/sound/Sound3D.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using game::GameApplication;
using testing_support::GameHarness;

namespace {

TEST(GameApplication, StartUpRunsBeforeTheFirstFrameInItsOrder) {
  GameHarness game;
  // Multi-touch is turned off before the scene loads, so finding it on later proves that start-up
  // switched it on.
  auto run = game.NewRun();
  (*run)->Service<engine::Input>().SetMultiTouchEnabled(false);
  run->LoadScene("Application");

  // Everything below holds before any frame has run.
  ASSERT_EQ((*run)->time().frameCount(), 0u);
  GameApplication* app = GameApplication::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(app->object().name(), "__zpapplication__");
  // The application and the game manager both sit in the persistent scene, so they outlive the
  // change to the next scene.
  EXPECT_TRUE(app->object().scene()->isPersistent());
  EXPECT_TRUE(app->isInitFinish);
  EXPECT_NE(app->GetComponent<game::Sound2D>(), nullptr);
  EXPECT_NE(app->GetComponent<game::Sound3D>(), nullptr);
  EXPECT_EQ((*run)->time().targetFrameRate(), 60);
  EXPECT_TRUE((*run)->Service<engine::Input>().multiTouchEnabled());
  game::GameManager* gm = game::GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->object().name(), "(singleton) GameManager");
  EXPECT_TRUE(gm->object().scene()->isPersistent());
  // The bridge logs in before the game manager's first events.
  std::vector<std::string> methods = game.backend()->Methods();
  // Both iterators point into one recorded call list, so comparing them compares the order of the
  // calls. They are checked against end() first, because an absent Login or AnalyticsCustom would
  // make the comparison meaningless.
  auto login = std::find(methods.begin(), methods.end(), "Login");
  auto analytics = std::find(methods.begin(), methods.end(), "AnalyticsCustom");
  ASSERT_NE(login, methods.end());
  ASSERT_NE(analytics, methods.end());
  EXPECT_LT(login, analytics);
  EXPECT_TRUE(run->log().Contains("StartInitDate"));
  EXPECT_TRUE(run->log().Contains("EndInitDate"));

  // The delayed start spans two frames: after the first it has logged Start and loading is under
  // way towards LearningScene, after the second it has logged Finish.
  run->Step();
  // The sound player's own listener is gone: the scene's camera hears for the game.
  EXPECT_EQ(app->GetComponent<engine::AudioListener>(), nullptr);
  EXPECT_TRUE(game::LoadingScene::Loading());
  EXPECT_EQ(game::LoadingScene::NextScene(), "LearningScene");
  EXPECT_TRUE(run->log().Contains("DelayStartGame Start"));
  run->Step();
  EXPECT_TRUE(run->log().Contains("DelayStartGame Finish"));
}

TEST(GameApplication, VibrationSettingSwitchesHaptics) {
  // A setting that was not stored counts as on; of these rows just the stored 0 turns haptics off.
  const std::vector<std::pair<std::optional<int>, bool>> rows = {{std::nullopt, true}, {1, true}, {0, false}};
  for (const auto& [stored, enabled] : rows) {
    GameHarness game;
    // Has to be in the store before the scene loads, because start-up applies the setting then.
    if (stored) game.store().SetInt(game::PrefsKeys::is_vibrate_on, *stored);
    auto run = game.NewRun();
    run->LoadScene("Application");
    EXPECT_EQ(game::Haptics::Enabled(), enabled) << (stored ? *stored : -1);
  }
}

TEST(GameApplication, SwitchesTheLogOffUnlessTheDeveloperKeepsIt) {
  GameHarness game;
  GameApplication::KeepEngineLog(false);
  auto run = game.NewRun();
  run->LoadScene("Application");
  EXPECT_FALSE(engine::Log::Enabled());
  // Both log switches are static and outlive this test, so they are put back here. Otherwise later
  // tests that search the log would run with it off.
  engine::Log::SetEnabled(true);
  GameApplication::KeepEngineLog(true);
}

TEST(GameApplication, MadeOnDemandOutsideTheBootSceneItLoadsNothing) {
  GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("Stage", [](engine::World&, engine::Scene&) {});
  // The scene was built empty, so this call makes the application object, and the next one returns
  // the same object. The second of frames that follows gives a delayed start time to show itself;
  // the active scene must still be Stage.
  GameApplication* app = GameApplication::Instance();
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(GameApplication::Instance(), app);
  EXPECT_NE(game::GameManager::Instance(), nullptr);
  run->StepSeconds(1);
  EXPECT_FALSE(game::LoadingScene::Loading());
  EXPECT_EQ((*run)->scenes().activeSceneName(), "Stage");
  EXPECT_EQ((*run)->scenes().loadedScenes().size(), 1u);
}

}  // namespace
