// The main road, headless and end to end from the boot scene, as a player meets it. Each
// stretch of the road continues from where the one before it left the game.
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/TipSink.h"
#include "game/framework/loading/LoadingScene.h"
#include "engine/prefs/StorageFaults.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;

// One launch of the game: boots from "Application" and runs `seconds` at 60 frames a second.
struct Launch {
  std::unique_ptr<TestWorld> world;
  std::vector<std::string> scenesEntered;

  Launch(GameHarness& game, double seconds) : world(game.NewRun()) {
    (*world)->scenes().sceneLoaded.push_back(
        [this](engine::Scene& s, engine::LoadSceneMode) { scenesEntered.push_back(s.name()); });
    world->LoadScene("Application");
    world->StepSeconds(seconds);
  }
  std::string activeScene() { return (*world)->scenes().activeSceneName(); }
};

TEST(MainRoad, BootFromAFreshInstallToTheTutorialThenRestart) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);

  {
    Launch first(game, 10.5);
    EXPECT_EQ(first.scenesEntered,
              (std::vector<std::string>{"Application", "LoadingScene", "LoadingBlankScene", "LearningScene"}));
    EXPECT_EQ(first.activeScene(), "LearningScene");
    EXPECT_FALSE(game::LoadingScene::Loading());
    // The loading screen has removed itself; the application and the manager stay.
    EXPECT_EQ((*first.world)->Find("LoadingScreen"), nullptr);
    EXPECT_NE((*first.world)->Find("__zpapplication__"), nullptr);
    EXPECT_NE((*first.world)->Find("(singleton) GameManager"), nullptr);
    EXPECT_NE((*first.world)->Find("Common/CanvasTop"), nullptr);
    EXPECT_EQ(game.AnalyticsSent(),
              (Events{{"Install", "time,0,day,0"}, {"Active", "time,0,day,1"}, {"SessionStart", "time,0,day,1"}}));
    EXPECT_EQ(game::GameManager::Instance()->GetGamePlayTime(), 10);
  }

  game.device().AdvanceSeconds(3600);
  {
    Launch second(game, 10.5);
    EXPECT_EQ(second.activeScene(), "LearningScene");
    EXPECT_EQ(game.AnalyticsSent(), (Events{{"SessionStart", "time,10,day,1"}}));
    EXPECT_EQ(game.store().GetInt("2024-05-17"), 2);
    EXPECT_EQ(game.store().GetInt(game::PrefsKeys::PLAY_DAY), 1);
  }

  // The tutorial's last step sets the flag; the next launch goes to the hub.
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  {
    Launch third(game, 10);
    EXPECT_EQ(third.scenesEntered,
              (std::vector<std::string>{"Application", "LoadingScene", "LoadingBlankScene", "Mainbase"}));
    EXPECT_EQ(third.activeScene(), "Mainbase");
    EXPECT_EQ(game.store().GetInt("2024-05-17"), 3);
  }
}

// The disk is full when the game starts: the save is kept as it is, the player is told once
// the first scene shows, and the next launch, with room again, goes on from the old progress.
TEST(MainRoad, AFullDiskAtStartIsToldAndTheNextLaunchGoesOnFromTheSave) {
  struct ClearFault {
    ~ClearFault() { engine::StorageFaults::Set(engine::StorageFault::None); }
  } clearFault;
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  game.UseFileStore();
  Launch(game, 10.5);

  engine::StorageFaults::Set(engine::StorageFault::DiskFull);
  game.UseFileStore();
  EXPECT_FALSE(game.store().Healthy());
  int played = 0;
  {
    auto run = game.NewRun();
    run->LoadScene("Application");
    auto told = [] { return std::count(game::TipSink::FlyTips().begin(), game::TipSink::FlyTips().end(), "Progress cannot be saved"); };
    run->Step();
    while (game::LoadingScene::Loading()) {
      ASSERT_EQ(told(), 0) << "hidden under the loading screen";
      run->Step();
    }
    run->StepSeconds(3);
    EXPECT_EQ(told(), 1);
    EXPECT_EQ((*run)->scenes().activeSceneName(), "LearningScene");
    EXPECT_EQ(game.AnalyticsSent(), (Events{{"SessionStart", "time,10,day,1"}}));
    played = game::GameManager::Instance()->GetGamePlayTime();
  }
  for (auto& e : std::filesystem::directory_iterator(game.dataDir().path()))
    EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos) << e.path();

  engine::StorageFaults::Set(engine::StorageFault::None);
  game.UseFileStore();
  Launch third(game, 5);
  EXPECT_EQ(game.AnalyticsSent(), (Events{{"SessionStart", "time," + std::to_string(played) + ",day,1"}}));
  EXPECT_EQ(game.store().GetInt("2024-05-17"), 3);
}

}  // namespace
