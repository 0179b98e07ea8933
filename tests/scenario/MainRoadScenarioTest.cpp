// The main road, headless and end to end from the boot scene, as a player meets it. Each
// stretch of the road continues from where the one before it left the game.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/DateTime.h"
#include "engine/ui/Text.h"
#include "game/base/TriggerUI.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/core/DateUtils.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "tests/support/UiDriver.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/CrazyPilot.h"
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

// The Crazy mode from its purchase: at its unlock level and with its price the hero buys the
// building; a launch in the first defence window opens the outside defence by itself, which is
// played and won; past the next day's windows the city has no hit points left, its own
// defence opens by itself and is lost; the ruined city is rebuilt for an advertisement. The
// schedule follows the trusted clock: the device's clock jumps about on the way.
struct CrazyLaunch {
  std::unique_ptr<TestWorld> run;
  // The trusted clock reads `trusted` once the launch has fixed it, before the hub loads.
  CrazyLaunch(GameHarness& game, int64_t trusted) : run(game.NewRun()) {
    run->LoadScene("Application");
    run->Step();
    game::DateUtils::oldStartupTime = trusted - game.device().UptimeMilliseconds() * engine::DateTime::kTicksPerMillisecond;
    EXPECT_TRUE(run->StepUntil([&] { return Arrived("Mainbase"); }, 60 * 20));
    run->StepSeconds(0.5);
  }
  bool Arrived(const std::string& scene) { return (*run)->scenes().activeSceneName() == scene && !game::LoadingScene::Loading(); }
  bool On(const std::string& path) { return (*run)->Find(path) != nullptr; }
  std::string Text(const std::string& path) {
    engine::SceneObject* o = (*run)->Find(path);
    engine::Text* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  int Pips() {
    int n = 0;
    for (int i = 1; i <= 3; ++i) n += On("CrazyHub/DefenceBtn/Hp" + std::to_string(i));
    return n;
  }
};

int64_t May(int day, int h, int m) { return *engine::DateTime::Ticks(2024, 5, day, h, m, 0); }

TEST(MainRoad, TheCrazyModeFromItsPurchaseThroughADefenceWonAndALostCityRebuilt) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 1, 9, 0);
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  game.store().SetInt(game::PrefsKeys::Process_FinishMainBaseCG, 1);
  game.store().SetInt(game::PrefsKeys::Process_FinishShowAllStage, 1);
  game.store().SetInt("StageLevel", 10);
  game.store().SetInt("RES_TYPEDiamond", 200);
  // Each launch reads the save store afresh.
  auto data = [] { return &game::GameData::Instance(); };
  {
    CrazyLaunch hub(game, May(1, 9, 0));
    ASSERT_EQ(data()->GetGameStatus(game::GameType::CrazyStage), game::GameStatus::Locked);
    EXPECT_FALSE(hub.On("CrazyHub/CrazyTime"));
    EXPECT_FALSE(hub.On("CrazyHub/DefenceBtn"));
    testing_support::HubWalker walk(*hub.run);
    ASSERT_TRUE(walk.UntilControl(15));
    ASSERT_TRUE(walk.To((*hub.run)->Find("MainBase/Buildings/CrazyStage/Locked/Ring")->transform().position(), 0.4f, 30));
    game::TriggerUI* popup = game::TriggerUI::Find(hub.run->world());
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(hub.run->StepUntil([&] { return popup->isShow; }, 60 * 5));
    // The hub's popup is drawn without its buttons yet: its buy handler, as the button would.
    popup->OnBuyClick();
    EXPECT_EQ(data()->GetGameStatus(game::GameType::CrazyStage), game::GameStatus::Unlocked);
    EXPECT_EQ(data()->GetResourceByType(game::ResType::Diamond), 0);
    hub.run->Step();
    EXPECT_TRUE(hub.On("CrazyHub/CrazyTime/Wait"));
    EXPECT_EQ(hub.Text("CrazyHub/CrazyTime/Wait/TimeRange"), "12:00~13:00");
    EXPECT_EQ(hub.Pips(), 3);
  }

  // Noon on the trusted clock, while the device says it is the evening of the next day.
  game.device().SetLocalNow(2024, 5, 2, 19, 30);
  {
    CrazyLaunch hub(game, May(1, 12, 10));
    ASSERT_TRUE(hub.On("CrazyHub/CrazyStageMainPanel/ReadyLayout")) << "the outside defence opens by itself";
    EXPECT_TRUE(hub.On("CrazyHub/CrazyTime/Ready"));
    testing_support::UiDriver(*hub.run).Click("CrazyHub/CrazyStageMainPanel/PlayLayout/Play");
    ASSERT_TRUE(hub.run->StepUntil([&] { return hub.Arrived("CrazyStageOut"); }, 60 * 20));
    hub.run->StepSeconds(0.5);
    testing_support::CrazyPilot pilot(*hub.run);
    pilot.FirstDrag();
    game::PlayerContainer::Instance()->IsPlayerDebug = true;
    game.device().SetLocalNow(2024, 4, 28, 3, 0);  // the device jumps back meanwhile
    ASSERT_TRUE(pilot.KillTheCrazyBoss());
    testing_support::UiDriver(*hub.run).Click("Common/UIRoot/CanvasPanels/CrazyStageSuccessPanel/Box/Continue");
    ASSERT_TRUE(hub.run->StepUntil([&] { return hub.Arrived("Mainbase"); }, 60 * 20));
    hub.run->StepSeconds(0.5);
    EXPECT_EQ(game.store().GetInt("2024-05-010"), 1);
    EXPECT_EQ(game.store().GetInt("CrazyStage"), 2);
    EXPECT_FALSE(hub.On("CrazyHub/CrazyStageMainPanel")) << "no second opening that day";
    EXPECT_TRUE(hub.On("CrazyHub/CrazyTime/Wait"));
    EXPECT_EQ(hub.Pips(), 3);
    testing_support::UiDriver(*hub.run).Click("CrazyHub/DefenceBtn");
    EXPECT_TRUE(hub.On("CrazyHub/DefenceInfo/Items/Item0/Win"));
    EXPECT_FALSE(hub.On("CrazyHub/DefenceInfo/Items/Item0/Playing"));
  }

  // The next day's three windows have passed as well: the city has lost all its hit points.
  game.device().SetLocalNow(2024, 5, 1, 12, 30);  // the device inside a window of the first day
  {
    CrazyLaunch hub(game, May(2, 23, 0));
    EXPECT_EQ(data()->GetCityHp(), 0);
    ASSERT_TRUE(hub.On("CrazyHub/CrazyStageMainPanel/FinalReadyLayout")) << "the city's defence opens by itself";
    EXPECT_FALSE(hub.On("CrazyHub/CrazyTime"));
    EXPECT_FALSE(hub.On("CrazyHub/DefenceBtn"));
    testing_support::UiDriver(*hub.run).Click("CrazyHub/CrazyStageMainPanel/PlayLayout/Play");
    ASSERT_TRUE(hub.run->StepUntil([&] { return hub.Arrived("CrazyStage"); }, 60 * 20));
    hub.run->StepSeconds(0.5);
    testing_support::CrazyPilot(*hub.run).FirstDrag();
    game::GameManager::Instance()->ChangeGameState(game::GameState::Fail);  // the hero falls
    hub.run->StepSeconds(0.5);
    testing_support::UiDriver(*hub.run).Click("Common/UIRoot/CanvasPanels/CrazyStageFailPanel/Box/Quit");
    ASSERT_TRUE(hub.run->StepUntil([&] { return hub.Arrived("Mainbase"); }, 60 * 20));
    hub.run->StepSeconds(0.5);
    EXPECT_TRUE(data()->CheckCityBroken(true));
    EXPECT_TRUE(hub.On("CrazyFailCheck/Ruin"));
    EXPECT_TRUE(hub.On("CrazyHub/CrazyTime/Rebuild"));
    EXPECT_EQ(hub.Text("CrazyHub/CrazyTime/Rebuild/TimeLeft"), "12:00:00");
    EXPECT_FALSE(hub.On("CrazyHub/CrazyStageMainPanel")) << "a broken city has nothing to defend";

    // Rebuilt for an advertisement.
    testing_support::UiDriver(*hub.run).Click("CrazyHub/CrazyTime/Rebuild");
    ASSERT_TRUE(hub.On("CrazyHub/RebuildPanel"));
    game.backend()->SetResult("IsIncentivizedAdAvailableForTag", true);
    hub.run->StepSeconds(0.6);
    testing_support::UiDriver(*hub.run).Click("CrazyHub/RebuildPanel/Reward");
    for (const char* cb : {"callback_didShowAdWithTag", "callback_didCompleteAdWithTag", "callback_didHideAdWithTag"})
      game.backend()->SendCallback(cb, "Rebuild");
    hub.run->StepSeconds(0.5);
    EXPECT_FALSE(data()->CheckCityBroken(true));
    EXPECT_FALSE(hub.On("CrazyFailCheck/Ruin"));
    EXPECT_FALSE(hub.On("CrazyHub/RebuildPanel"));
    EXPECT_TRUE(hub.On("CrazyHub/CrazyTime/Wait"));
    EXPECT_EQ(hub.Pips(), 3);
  }
}

}  // namespace
