// The cleaning roads, headless and played with the stick: from the hub the hero stands in the
// Clean plant's ring and plays; the pilot drives the robot with the stick, its first touch
// starting the clock, and pushes the pieces down the hole (the hole widening three times)
// until the stage is won; the result is doubled and collected, and the hub is back with the
// run booked once. In the Sweeping yard the pilot drives with the stick and throws the pieces
// in with strokes until that stage is won too. A run left idle after its first touch fails at
// 61 s and is still booked.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/MeshRenderer.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/base/TriggerUI.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/CleanStageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/modes/clean/CleanStageManager.h"
#include "game/stages/modes/clean/CleansweepingPanel.h"
#include "game/stages/modes/clean/PlayerClearRubbish.h"
#include "game/stages/modes/clean/Ring.h"
#include "game/stages/modes/race/RaceScore.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WindowRun.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/CleanPilot.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }
bool Arrived(TestWorld& run, const std::string& scene) { return Active(run) == scene && !game::LoadingScene::Loading(); }

int Count(const GameHarness& game, const std::string& event) {
  const auto sent = game.AnalyticsSent();
  return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.first == event; }));
}

template <class T>
T* First(TestWorld& run) {
  for (T* c : run->FindObjectsOfType<T>(true)) return c;
  return nullptr;
}

// From the hub: onto the building's ring, and the popup's play.
void Enter(TestWorld& run, const std::string& building, const std::string& scene) {
  testing_support::HubWalker walk(run);
  ASSERT_TRUE(walk.UntilControl(15));
  engine::SceneObject* ring = run->Find("MainBase/Buildings/" + building + "/Open/Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(walk.To(ring->transform().position(), 0.4f, 30));
  game::TriggerUI* popup = game::TriggerUI::Find(run.world());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return popup->isShow; }, 60 * 5));
  popup->OnFightClick();
  ASSERT_TRUE(run.StepUntil([&] { return Arrived(run, scene); }, 60 * 15));
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
}

// The robot's drive: a push forward and a release (a stroke in push mode).
void Drive(TestWorld& run, double seconds) {
  testing_support::StickDriver stick(run, *game::JoystickControl::Instance());
  stick.Hold({0, 80});
  run.StepSeconds(seconds);
  stick.LetGo();
}

// The result panel: double when asked, home; the credit comes 2.5 s later, once.
void Collect(GameHarness& game, TestWorld& run, bool doubled) {
  game::CleansweepingPanel* panel = First<game::CleansweepingPanel>(run);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return panel->isAniEnd; }, 60 * 8));
  game::GameData& data = game::GameData::Instance();
  const int coins = data.GetResourceByType(game::ResType::Coin), diamonds = data.GetResourceByType(game::ResType::Diamond);
  int expectCoin = 0, expectDiamond = 0;
  for (int k : panel->openedChestList) {
    expectCoin += (doubled ? 2 : 1) * panel->coinBonus[static_cast<size_t>(k)];
    expectDiamond += (doubled ? 2 : 1) * panel->diamondBonus[static_cast<size_t>(k)];
  }
  testing_support::UiDriver ui(run);
  if (doubled) {
    ui.Click("Common/UIRoot/CanvasUI/CleansweepingPanel/Box/Double");
    run.StepSeconds(1.2);
  }
  ui.Click("Common/UIRoot/CanvasUI/CleansweepingPanel/Box/Home");
  run.StepSeconds(2.4);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Coin), coins);
  run.StepSeconds(0.2);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Coin) - coins, expectCoin);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond) - diamonds, expectDiamond);
  ASSERT_TRUE(run.StepUntil([&] { return Arrived(run, "Mainbase"); }, 60 * 15));
  EXPECT_EQ(data.GetResourceByType(game::ResType::Coin) - coins, expectCoin);
  EXPECT_EQ(engine::Physics::gravity().y, -9.81f);
  (void)game;
}

TEST(CleanRoad, FromTheHubThroughBothCleaningModesAndBackBookedOnceEach) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  game.store().SetInt("StageLevel", 8);
  game.store().SetInt("Status_Clean", 3);
  game.store().SetInt("Status_Sweeping", 3);
  auto run = game.NewRun();
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));

  // Clean: the floor cleared, doubled, collected.
  Enter(*run, "Clean", "ClearRubbish");
  game::CleanStageManager* manager = game::CleanStageManager::Instance();
  ASSERT_EQ(manager->CurrentStageConfig->key, "Clean1");
  game::Ring* ring = First<game::Ring>(*run);
  ASSERT_NE(ring, nullptr);
  std::vector<int> levels;
  testing_support::CleanPilot pilot(*run);
  ASSERT_TRUE(pilot.PlayUntil([&] {
    if (levels.empty() || levels.back() != ring->i_level) levels.push_back(ring->i_level);
    return game::GameManager::mGameState() != game::GameState::Playing;
  }, 62)) << pilot.Describe();
  ASSERT_EQ(game::GameManager::mGameState(), game::GameState::Success) << pilot.Describe();
  EXPECT_EQ(levels.back(), 3);
  EXPECT_GE(levels.size(), 3u);
  EXPECT_LE(manager->StageCount, 0);
  Collect(game, *run, true);
  EXPECT_EQ(engine::Prefs::GetInt("CleanStageLevelClean", 1), 2);
  EXPECT_NE(engine::Prefs::GetString("LastFinishTime_Clean", ""), "");
  EXPECT_EQ(Count(game, "CleanCleanStageStart"), 1);
  EXPECT_EQ(Count(game, "CleanCleanStageFinish"), 1);
  EXPECT_EQ(game::GameData::Instance().GetGameStatus(game::GameType::Clean), game::GameStatus::Unlocked);

  // Sweeping: played with the stick, the pieces thrown in with strokes, collected.
  Enter(*run, "Sweeping", "PushRubbish");
  game::PlayerClearRubbish* robot = First<game::PlayerClearRubbish>(*run);
  ASSERT_TRUE(robot && robot->DropHight);
  Drive(*run, 0.5);
  EXPECT_TRUE(robot->IsAttacking);
  testing_support::CleanPilot sweeper(*run);
  ASSERT_TRUE(sweeper.PlayUntil([&] { return game::GameManager::mGameState() != game::GameState::Playing; }, 62))
      << sweeper.Describe();
  ASSERT_EQ(game::GameManager::mGameState(), game::GameState::Success) << sweeper.Describe();
  EXPECT_GT(sweeper.strokes, 0);
  Collect(game, *run, false);
  EXPECT_EQ(engine::Prefs::GetInt("CleanStageLevelSweeping", 1), 2);
  EXPECT_EQ(engine::Prefs::GetInt("CleanStageLevelClean", 1), 2);
  EXPECT_NE(engine::Prefs::GetString("LastFinishTime_Sweeping", ""), "");
  EXPECT_EQ(Count(game, "SweepingCleanStageFinish"), 1);

  // Clean again, idle after the first touch: failed on the tick after 0, still booked.
  Enter(*run, "Clean", "ClearRubbish");
  Drive(*run, 0.2);
  run->StepSeconds(60.5);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
  run->StepSeconds(0.6);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Fail);
  Collect(game, *run, false);
  EXPECT_EQ(engine::Prefs::GetInt("CleanStageLevelClean", 1), 3);
  EXPECT_EQ(Count(game, "CleanCleanStageFinish"), 2);
}

constexpr int kWidth = 540, kHeight = 960;  // the window's size

// A cleaning scene opened on its own (as `gooler --scene NAME --input FILE` opens it, from a
// fresh save) at the window's size, since drags are in pixels, played by the pilot with its
// touches recorded for the window. GOOLER_CLEAN_SCRIPT keeps the touches (one file a scene,
// named after it), for `gooler --scene NAME --input FILE --frame-seconds 1/60` by hand.
struct WindowPlay {
  GameHarness game;
  std::unique_ptr<TestWorld> run;
  std::unique_ptr<testing_support::InputRecorder> touches;
  std::unique_ptr<testing_support::CleanPilot> pilot;

  explicit WindowPlay(const std::string& scene) {
    run = game.NewRun();
    (*run)->Service<engine::Screen>().SetSize(kWidth, kHeight);
    touches = std::make_unique<testing_support::InputRecorder>(run->world());
    run->LoadScene(scene);
    run->Step();
    pilot = std::make_unique<testing_support::CleanPilot>(*run);
  }
  double Now() { return (*run)->time().unscaledTime(); }
  // The pilot plays on (no finger lifted between) until `done` or `seconds` more have passed.
  bool PlayOn(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (!done() && Now() < end) pilot->Step();
    return done();
  }
};

// Where the robot and the hole stand on the screen now, and what they look like there.
std::vector<testing_support::Spot> RobotAndHole(TestWorld& run) {
  engine::Camera* cam = engine::Camera::Main(run.world());
  game::PlayerClearRubbish* robot = First<game::PlayerClearRubbish>(run);
  game::Ring* ring = First<game::Ring>(run);
  if (!cam || !robot || !ring) return {};
  engine::Transform* body = robot->transform().Find("Body");
  if (!body) return {};
  std::vector<testing_support::Spot> spots;
  spots.push_back({"the robot", cam->WorldToScreenPoint(body->position()),
                   testing_support::LikeColour(body->object().GetComponent<engine::MeshRenderer>()->material.color)});
  spots.push_back({"the hole", cam->WorldToScreenPoint(ring->tran_Target->position()), [](int r, int g, int b) { return r < 40 && g < 40 && b < 40; }});
  return spots;
}

long Count(const testing_support::Screenshot& shot, const std::function<bool(const uint8_t*)>& match) {
  long n = 0;
  for (long i = 0; i < static_cast<long>(shot.width) * shot.height; ++i) n += match(shot.rgb.data() + i * 3);
  return n;
}
bool Near(const uint8_t* p, int r, int g, int b) { return std::abs(p[0] - r) < 20 && std::abs(p[1] - g) < 20 && std::abs(p[2] - b) < 20; }

// Clean and Sweeping played with the stick, in the window: each pilot's touches are replayed
// by the game under a virtual display at the same frame length, and the shots show the
// floor, its hole, the robot where the headless world puts them and the clock mid-run; the
// Clean run is played to its win and the shot then shows the result panel.
TEST(CleanRoadWindow, BothCleaningModesPlayedWithTheStickShowMidRunAndTheResult) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  struct Case {
    const char* scene;
    int floor[3];  // the floor's colour
    bool toTheResult;
  };
  for (const Case& c : {Case{"ClearRubbish", {0xCF, 0xD8, 0xDC}, true}, Case{"PushRubbish", {0xB0, 0xBE, 0xC5}, false}}) {
    SCOPED_TRACE(c.scene);
    WindowPlay play(c.scene);
    TestWorld& run = *play.run;
    auto playing = [] { return game::GameManager::mGameState() == game::GameState::Playing; };
    // Mid-run: the clock going and the robot under way, on the screen.
    ASSERT_TRUE(play.PlayOn([&] {
      const auto spots = RobotAndHole(run);
      return play.Now() > 6 && spots.size() == 2 && testing_support::OnScreen(spots[0].screen, kWidth, kHeight) &&
             testing_support::OnScreen(spots[1].screen, kWidth, kHeight);
    }, 10)) << play.pilot->Describe();
    ASSERT_TRUE(playing());
    std::vector<double> at{play.Now()};
    const std::vector<testing_support::Spot> mid = RobotAndHole(run);
    if (c.toTheResult) {
      ASSERT_TRUE(play.PlayOn([&] { return !playing(); }, 60)) << play.pilot->Describe();
      ASSERT_EQ(game::GameManager::mGameState(), game::GameState::Success) << play.pilot->Describe();
      game::CleansweepingPanel* panel = First<game::CleansweepingPanel>(run);
      ASSERT_NE(panel, nullptr);
      ASSERT_TRUE(play.PlayOn([&] { return panel->isAniEnd; }, 8));
      at.push_back(play.Now() + 0.5);
    }

    testing_support::TempDir dir;
    const std::string script = dir.File("clean.input");
    ASSERT_TRUE(play.touches->Save(script));
    if (const char* keep = std::getenv("GOOLER_CLEAN_SCRIPT")) {
      play.touches->Save(std::string(keep) + "." + c.scene);
      std::printf("%s: shots at %.17g%s\n", c.scene, at[0], at.size() > 1 ? (" and " + std::to_string(at[1])).c_str() : "");
    }
    std::vector<testing_support::Screenshot> shots;
    std::string error;
    ASSERT_TRUE(testing_support::RunForScreenshots(std::string("--scene ") + c.scene + " --input '" + script + "'" + testing_support::ReplayFrameArgument(),
                                                   at, shots, error))
        << error;
    ASSERT_EQ(shots.size(), at.size());
    const testing_support::Screenshot& shot = shots[0];
    ASSERT_EQ(shot.width, kWidth);
    const long area = static_cast<long>(shot.width) * shot.height;
    EXPECT_GT(Count(shot, [&](const uint8_t* p) { return Near(p, c.floor[0], c.floor[1], c.floor[2]); }), area / 8) << "the floor";
    for (const testing_support::Spot& s : mid) {
      EXPECT_TRUE(testing_support::Seen(shot, s, 10)) << s.what;
    }
    EXPECT_GT(Count(shot, [](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }), 200) << "the clock's glyphs";
    if (c.toTheResult) {
      EXPECT_GT(Count(shots[1], [](const uint8_t* p) { return Near(p, 0xF4, 0xF0, 0xE6); }), area / 10) << "the result panel";
    }
  }
}

}  // namespace
