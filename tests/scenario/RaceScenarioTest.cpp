// The Race road, headless and played with the stick: at main-stage level 8 the hero buys the
// race track in the hub and stands in its ring, the race loads, the hero walks into the offered
// car, steers it at targets, over a speed pad and into a slow-down building, crosses the finish,
// doubles and collects the chests, and is back in the hub with the race booked once; the next
// race builds the next row.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "game/base/TriggerUI.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/enemies/EnemyBase.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/buildings/Building.h"
#include "game/stages/modes/race/RacePlayer.h"
#include "game/stages/modes/race/RaceScore.h"
#include "game/stages/modes/race/RaceStageGenerator.h"
#include "game/stages/modes/race/RaceStageManager.h"
#include "game/stages/modes/race/RacingPanel.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WindowRun.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }
bool Arrived(TestWorld& run, const std::string& scene) { return Active(run) == scene && !game::LoadingScene::Loading(); }

game::RacePlayer* Car() {
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  return pc ? dynamic_cast<game::RacePlayer*>(pc->ControlledPlayerBase.Get()) : nullptr;
}

int Count(const GameHarness& game, const std::string& event) {
  const auto sent = game.AnalyticsSent();
  return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.first == event; }));
}

// From the hub: onto the race track's ring, and the popup's play.
void EnterRace(TestWorld& run, testing_support::HubWalker& walk) {
  engine::SceneObject* ring = run->Find("MainBase/Buildings/Race/Open/Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(walk.To(ring->transform().position(), 0.4f, 30));
  game::TriggerUI* popup = game::TriggerUI::Find(run.world());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return popup->isShow; }, 60 * 5));
  popup->OnFightClick();
  ASSERT_TRUE(run.StepUntil([&] { return Arrived(run, "Race"); }, 60 * 15));
}

// The race as a player drives it: into the offered car, then steering at what lies ahead in
// the lane-reach of the car: targets first, then pads, then a slow-down building.
struct RaceDriver {
  TestWorld& run;
  std::unique_ptr<testing_support::StickDriver> stick;
  engine::Vec2 finger{0};
  bool hitPad = false, hitBuilding = false;

  explicit RaceDriver(TestWorld& r) : run(r) {}

  bool TakeCar() {
    game::JoystickControl* js = game::JoystickControl::Instance();
    if (!js) return false;
    stick = std::make_unique<testing_support::StickDriver>(run, *js);
    stick->Hold({0, 120});
    const bool taken = run.StepUntil([] { return Car() != nullptr; }, 60 * 20);
    stick->LetGo();
    return taken;
  }

  // The x to head for: the nearest scoring target ahead, a pad or a slow-down building.
  float Goal(const game::RacePlayer& car) {
    const engine::Vec3 p = car.transform().position();
    float best = 1e9f, x = p.x;
    auto consider = [&](const engine::Vec3& q, float bias) {
      const float ahead = q.z - p.z;
      if (ahead < 6 || ahead > 40) return;
      const float cost = ahead + bias;
      if (cost < best) best = cost, x = q.x;
    };
    for (game::RaceScore* s : run->FindObjectsOfType<game::RaceScore>()) consider(s->transform().position(), 0);
    // A slow-down building first (a boosted car shrugs it off), then a pad.
    if (!hitBuilding)
      for (game::Building* b : run->FindObjectsOfType<game::Building>())
        if (b->b_slowDown && !b->IsBrokenUp()) consider(b->transform().position(), -30);
    if (hitBuilding && !hitPad)
      if (auto* pads = run->Find("RaceStageGenerator")) {
        for (engine::Transform* t : pads->GetComponentsInChildren<engine::Transform>(false))
          if (t->object().name() == "SpeedUp") consider(t->position(), -20);
      }
    return std::clamp(x, -9.5f, 9.5f);
  }

  // Drives until the run ends; the finger stays on the stick and slides to steer.
  bool Drive(double maxSeconds) {
    game::JoystickControl* js = game::JoystickControl::Instance();
    const float pxPerUnit = js->CanvasSize().x / 2 * js->theCanvas->scaleFactor() / 10;
    finger = stick->Center();
    stick->Press(finger);
    const int frames = static_cast<int>(maxSeconds * 60);
    for (int f = 0; f < frames; ++f) {
      if (game::GameManager::mGameState() == game::GameState::Success) {
        stick->LetGo();
        return true;
      }
      game::RacePlayer* car = Car();
      if (!car) return false;
      if (car->b_speedUp) hitPad = true;
      if (car->i_smokeIndex > 0) hitBuilding = true;
      // Slide the finger to where the lateral target should be.
      const float want = Goal(*car) / car->f_MaxPosX;
      const float step = std::clamp((want - car->joy_offset) * car->f_MaxPosX * pxPerUnit, -40.f, 40.f);
      finger.x += step;
      stick->Move(finger);
    }
    stick->LetGo();
    return false;
  }
};

TEST(RaceRoad, FromTheHubThroughARaceAndBackBookedOnce) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  game.store().SetInt("StageLevel", 8);
  auto run = game.NewRun();
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));
  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  game::GameData& data = game::GameData::Instance();
  ASSERT_EQ(data.GetGameStatus(game::GameType::Race), game::GameStatus::Locked);

  // Buy the track at its locked ring.
  data.AddResourceByType(game::ResType::Diamond, 100);
  const int diamondsBefore = data.GetResourceByType(game::ResType::Diamond);
  engine::SceneObject* lockedRing = (*run)->Find("MainBase/Buildings/Race/Locked/Ring");
  ASSERT_NE(lockedRing, nullptr);
  ASSERT_TRUE(walk.To(lockedRing->transform().position(), 0.4f, 30));
  game::TriggerUI* popup = game::TriggerUI::Find(run->world());
  ASSERT_TRUE(run->StepUntil([&] { return popup->isShow; }, 60 * 5));
  popup->OnBuyClick();
  EXPECT_EQ(data.GetGameStatus(game::GameType::Race), game::GameStatus::Unlocked);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond), diamondsBefore - 100);
  run->StepSeconds(1);
  popup->OnFightClick();
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Race"); }, 60 * 15));
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
  game::RaceStageManager* manager = game::RaceStageManager::Instance();
  ASSERT_EQ(manager->CurrentStageConfig->key, "1");

  // The race.
  RaceDriver driver(*run);
  ASSERT_TRUE(driver.TakeCar());
  ASSERT_TRUE(driver.Drive(60));
  EXPECT_GT(manager->StageScore, 0);
  EXPECT_TRUE(driver.hitPad);
  EXPECT_TRUE(driver.hitBuilding);

  // The result: double, then home.
  game::RacingPanel* panel = nullptr;
  for (game::RacingPanel* p : (*run)->FindObjectsOfType<game::RacingPanel>(true)) panel = p;
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(run->StepUntil([&] { return panel->isAniEnd; }, 60 * 5));
  const int coins = data.GetResourceByType(game::ResType::Coin), diamonds = data.GetResourceByType(game::ResType::Diamond),
            cards = data.GetResourceByType(game::ResType::Card);
  int expectCoin = 0, expectDiamond = 0, expectCard = 0;
  for (int k : panel->openedChestList) {
    expectCoin += 2 * panel->coinBonus[static_cast<size_t>(k)];
    expectDiamond += 2 * panel->diamondBonus[static_cast<size_t>(k)];
    expectCard += 2 * panel->cardBonus[static_cast<size_t>(k)];
  }
  EXPECT_FALSE(panel->openedChestList.empty());
  testing_support::UiDriver ui(*run);
  ui.Click("Common/UIRoot/CanvasUI/RacingPanel/Box/Double");
  run->StepSeconds(1.2);
  ui.Click("Common/UIRoot/CanvasUI/RacingPanel/Box/Home");
  run->StepSeconds(2.7);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Coin) - coins, expectCoin);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond) - diamonds, expectDiamond);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Card) - cards, expectCard);
  EXPECT_EQ(game.store().GetInt("RaceStageLevel"), 2);
  EXPECT_EQ(Count(game, "RaceStageStart"), 1);
  EXPECT_EQ(Count(game, "GetAdEnemy"), 1);
  EXPECT_EQ(Count(game, "RaceStageFinish"), 1);

  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 15));
  EXPECT_EQ(data.GetGameStatus(game::GameType::Race), game::GameStatus::Unlocked);
  ASSERT_TRUE(walk.UntilControl(15));
  EXPECT_EQ(data.GetResourceByType(game::ResType::Coin) - coins, expectCoin) << "credited once";

  // The next race builds the next row.
  EnterRace(*run, walk);
  EXPECT_EQ(game::RaceStageManager::Instance()->CurrentStageConfig->key, "2");
}

// The race alone, as `gooler --scene Race` starts it: its touches are written out as an input
// script (GOOLER_RACE_SCRIPT) for the same race in the window.
TEST(RaceRoad, ARaceStartedDirectlyPlaysToTheResultWithTouchesOnly) {
  GameHarness game;
  auto run = game.NewRun();
  auto touches = std::make_unique<testing_support::InputRecorder>(run->world());
  run->LoadScene("Race");
  run->Step();
  RaceDriver driver(*run);
  ASSERT_TRUE(driver.TakeCar());
  ASSERT_TRUE(driver.Drive(60));
  const double finishedAt = (*run)->time().time();
  EXPECT_GT(game::RaceStageManager::Instance()->StageScore, 0);
  game::RacingPanel* panel = nullptr;
  for (game::RacingPanel* p : (*run)->FindObjectsOfType<game::RacingPanel>(true)) panel = p;
  ASSERT_TRUE(run->StepUntil([&] { return panel->isAniEnd; }, 60 * 5));
  testing_support::UiDriver(*run).Click("Common/UIRoot/CanvasUI/RacingPanel/Box/Double");
  run->StepSeconds(1.5);
  if (const char* out = std::getenv("GOOLER_RACE_SCRIPT")) touches->Save(out);
  EXPECT_TRUE(panel->isDouble);
  const double finished = finishedAt;
  const std::string scriptText = touches->Script();
  touches.reset();
  run.reset();

  // The same touches in the window: the road with the heads-up display while driving, then the
  // result panel with its texts.
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const std::string script = dir.path() + "/race.input";
  {
    std::ofstream f(script);
    f << scriptText;
  }
  auto count = [](const testing_support::Screenshot& shot, auto&& match) {
    long n = 0;
    for (long i = 0; i < static_cast<long>(shot.width) * shot.height; ++i) n += match(shot.rgb.data() + i * 3);
    return n;
  };
  auto near = [](const uint8_t* p, int r, int g, int b) { return std::abs(p[0] - r) < 14 && std::abs(p[1] - g) < 14 && std::abs(p[2] - b) < 14; };
  testing_support::Screenshot drive, result;
  std::string error;
  // Into the first race part by then.
  ASSERT_TRUE(testing_support::RunForScreenshot("--scene Race --input '" + script + "'" + testing_support::ReplayFrameArgument(), 7, drive, error)) << error;
  const long area = static_cast<long>(drive.width) * drive.height;
  EXPECT_GT(count(drive, [&](const uint8_t* p) { return near(p, 0x56, 0x5E, 0x69) || near(p, 0x5C, 0x64, 0x70); }), area / 10) << "the road";
  EXPECT_GT(count(drive, [&](const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235; }), 200) << "the score's glyphs";
  ASSERT_TRUE(testing_support::RunForScreenshot("--scene Race --input '" + script + "'" + testing_support::ReplayFrameArgument(), finished + 4.5, result, error)) << error;
  const long box = count(result, [&](const uint8_t* p) { return near(p, 0xF4, 0xF0, 0xE6); });
  EXPECT_GT(box, area / 10) << "the result panel";
  EXPECT_GT(count(result, [&](const uint8_t* p) { return near(p, 0x3E, 0x27, 0x23) || near(p, 0x5D, 0x40, 0x37); }), 500) << "its texts";
}

}  // namespace
