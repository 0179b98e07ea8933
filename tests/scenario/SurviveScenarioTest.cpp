// The Survive road, headless and played with the stick: on a play day with the arena open the
// hero stands in its ring, the arena loads and waits for the first drag, the hero walks in and
// fights for the whole target time (swallowing, fighting in bodies, hopping out), the run
// ends in Success, the reward is doubled and collected once, and the hub is back with the
// day passed. A second run lost near 46 s pays three chests and passes nothing; the next play
// day builds the next arena.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/base/TriggerUI.h"
#include "game/combat/hero/GloobPlayer.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/modes/survive/SurviveStageManager.h"
#include "game/stages/modes/survive/SurviveSuccessPanel.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WindowRun.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/StagePilot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

std::string Active(TestWorld& run) { return run->scenes().activeSceneName(); }
bool Arrived(TestWorld& run, const std::string& scene) { return Active(run) == scene && !game::LoadingScene::Loading(); }
game::GameState State() { return game::GameManager::mGameState(); }

int Count(const GameHarness& game, const std::string& event) {
  const auto sent = game.AnalyticsSent();
  return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.first == event; }));
}

game::SurviveSuccessPanel* Panel(TestWorld& run) {
  for (game::SurviveSuccessPanel* p : run->FindObjectsOfType<game::SurviveSuccessPanel>(true)) return p;
  return nullptr;
}

// From the hub: onto the arena's ring, and the popup's play.
void EnterArena(TestWorld& run, testing_support::HubWalker& walk) {
  ASSERT_TRUE(walk.UntilControl(15));
  engine::SceneObject* ring = run->Find("MainBase/Buildings/SurviveStage/Open/Ring");
  ASSERT_NE(ring, nullptr);
  ASSERT_TRUE(walk.To(ring->transform().position(), 0.4f, 30));
  game::TriggerUI* popup = game::TriggerUI::Find(run.world());
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(run.StepUntil([&] { return popup->isShow; }, 60 * 5));
  popup->OnFightClick();
  ASSERT_TRUE(run.StepUntil([&] { return Arrived(run, "SurviveStage"); }, 60 * 15));
}

TEST(SurviveRoad, FromTheHubThroughADayInTheArenaAndBack) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 20, 30);
  game.store().SetInt(game::PrefsKeys::Process_FinishLearning, 1);
  game.store().SetInt("StageLevel", 3);
  game.store().SetInt(game::PrefsKeys::Of(game::PrefsKeys::Status_, game::GameType::SurviveStage), static_cast<int>(game::GameStatus::Unlocked));
  auto run = game.NewRun();
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));
  game::GameData& data = game::GameData::Instance();
  ASSERT_EQ(game::GameManager::Instance()->GetGamePlayDay(), 1);
  testing_support::HubWalker walk(*run);
  EnterArena(*run, walk);

  game::SurviveStageManager* m = game::SurviveStageManager::Instance();
  ASSERT_NE(m->CurrentStageConfig, nullptr);
  EXPECT_EQ(m->CurrentStageNo, 1);
  run->StepSeconds(1);
  EXPECT_EQ(State(), game::GameState::Prepare) << "waits for the first drag";
  EXPECT_FALSE(m->IsInSurvive);

  // The fight, as the pilot plays it: it walks into the arena, swallows, fights and hops out.
  testing_support::StagePilot pilot(*run);
  ASSERT_TRUE(pilot.PlayUntil([&] { return State() == game::GameState::Success || State() == game::GameState::Fail; }, 120))
      << pilot.Describe() << "\n" << pilot.log;
  ASSERT_EQ(State(), game::GameState::Success) << "at " << m->StageTime << " s: " << pilot.Describe() << "\n" << pilot.log;
  EXPECT_GT(m->StageTime, 60);
  EXPECT_NE(pilot.log.find("swallow"), std::string::npos) << pilot.log;

  game::SurviveSuccessPanel* panel = Panel(*run);
  ASSERT_NE(panel, nullptr);
  // The finger leaves the stick (an aiming slow motion ends with it).
  pilot.Step();
  ASSERT_TRUE(run->StepUntil([&] { return panel->isAniEnd; }, 60 * 6));
  const int diamonds = data.GetResourceByType(game::ResType::Diamond);
  testing_support::UiDriver ui(*run);
  ui.Click("Common/UIRoot/CanvasUI/SurviveSuccessPanel/Box/Double");
  run->StepSeconds(1.2);
  ui.Click("Common/UIRoot/CanvasUI/SurviveSuccessPanel/Box/Home");
  run->StepSeconds(2.4);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond), diamonds) << "not before 2.5 s";
  run->StepSeconds(0.2);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond) - diamonds, 100);
  EXPECT_EQ(game.store().GetInt("SurviveStage1"), 1);
  EXPECT_EQ(game.store().GetInt("SurviveStageTime1", -1), 0);
  EXPECT_EQ(Count(game, "SurviveStageStart"), 1);
  EXPECT_EQ(Count(game, "SurviveStageFinish"), 1);

  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 15));
  // The pass asked for Wait, which is stored as Unlocked: the building stays open.
  EXPECT_EQ(data.GetGameStatus(game::GameType::SurviveStage), game::GameStatus::Unlocked);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond) - diamonds, 100) << "credited once";

  // A second run, lost near 46 s: three chests, no pass booked.
  EnterArena(*run, walk);
  m = game::SurviveStageManager::Instance();
  testing_support::StagePilot second(*run);
  ASSERT_TRUE(second.PlayUntil([&] { return m->StageTime >= 46 || State() == game::GameState::Fail; }, 120)) << second.Describe();
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  auto* hero = dynamic_cast<game::GloobPlayer*>(pc->MasterPlayer.Get());
  ASSERT_NE(hero, nullptr);
  hero->Dead();
  second.Step();
  ASSERT_EQ(State(), game::GameState::Fail);
  panel = Panel(*run);
  ASSERT_TRUE(run->StepUntil([&] { return panel->isAniEnd; }, 60 * 6));
  EXPECT_EQ(panel->openedChestList.size(), 3u);
  const int before = data.GetResourceByType(game::ResType::Diamond);
  ui.Click("Common/UIRoot/CanvasUI/SurviveSuccessPanel/Box/Home");
  run->StepSeconds(2.7);
  EXPECT_EQ(data.GetResourceByType(game::ResType::Diamond) - before, 30);
  EXPECT_EQ(Count(game, "SurviveStageFinish"), 2);
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 15));

  // The next play day builds the next arena.
  run.reset();
  game.device().AdvanceSeconds(24 * 3600);
  run = game.NewRun();
  run->LoadScene("Application");
  ASSERT_TRUE(run->StepUntil([&] { return Arrived(*run, "Mainbase"); }, 60 * 20));
  ASSERT_EQ(game::GameManager::Instance()->GetGamePlayDay(), 2);
  testing_support::HubWalker walk2(*run);
  EnterArena(*run, walk2);
  EXPECT_EQ(game::SurviveStageManager::Instance()->CurrentStageNo, 2);
}

}  // namespace

namespace {

// The arena alone, as `gooler --scene SurviveStage` starts it on a first play day: its touches
// are replayed in the window, for the clock half way to the target and the result panel
// (and written out as an input script, GOOLER_SURVIVE_SCRIPT, for the same run by hand).
TEST(SurviveRoad, AnArenaStartedDirectlyShowsItsClockAndItsResultInTheWindow) {
  GameHarness game;
  auto run = game.NewRun();
  auto touches = std::make_unique<testing_support::InputRecorder>(run->world());
  if (game::GameManager* gm = game::GameManager::Instance()) gm->playDay = std::max(1, gm->playDay);
  run->LoadScene("SurviveStage");
  run->Step();
  testing_support::StagePilot pilot(*run);
  ASSERT_TRUE(pilot.PlayUntil([] { return State() == game::GameState::Success || State() == game::GameState::Fail; }, 120)) << pilot.Describe();
  // Won or lost, the run has to have passed half the target for the clock's shot; the panel's
  // shot comes when it has settled either way.
  ASSERT_GT(game::SurviveStageManager::Instance()->StageTime, 31) << pilot.Describe();
  const double finished = (*run)->time().time();
  pilot.Step();
  game::SurviveSuccessPanel* panel = Panel(*run);
  ASSERT_TRUE(run->StepUntil([&] { return panel->isAniEnd; }, 60 * 6));
  const double clockStarted = finished - game::SurviveStageManager::Instance()->StageTime;
  if (const char* out = std::getenv("GOOLER_SURVIVE_SCRIPT")) touches->Save(out);
  const std::string scriptText = touches->Script();
  touches.reset();
  run.reset();

  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::TempDir dir;
  const std::string script = dir.path() + "/survive.input";
  {
    std::ofstream f(script);
    f << scriptText;
  }
  auto count = [](const testing_support::Screenshot& shot, auto&& match) {
    long n = 0;
    for (long i = 0; i < static_cast<long>(shot.width) * shot.height; ++i) n += match(shot.rgb.data() + i * 3);
    return n;
  };
  auto near = [](const uint8_t* p, int r, int g, int b) { return std::abs(p[0] - r) < 16 && std::abs(p[1] - g) < 16 && std::abs(p[2] - b) < 16; };
  std::vector<testing_support::Screenshot> shots;
  std::string error;
  ASSERT_TRUE(testing_support::RunForScreenshots("--scene SurviveStage --input '" + script + "'" + testing_support::ReplayFrameArgument(), {clockStarted + 30.5, std::max(finished + 4.5, 75.0)}, shots, error))
      << error;
  ASSERT_EQ(shots.size(), 2u);
  const testing_support::Screenshot& clock = shots[0];
  const long area = static_cast<long>(clock.width) * clock.height;
  // The bar's fill, its chests reached (shown untinted) and those still ahead (tinted grey).
  const long fill = count(clock, [&](const uint8_t* p) { return near(p, 0x29, 0xB6, 0xF6); });
  EXPECT_GT(fill, area / 400) << "the bar's fill";
  EXPECT_GT(count(clock, [&](const uint8_t* p) { return near(p, 0x7E, 0x57, 0xC2); }), 2 * 400) << "two chests reached";
  EXPECT_GT(count(clock, [&](const uint8_t* p) { return near(p, 0x45, 0x30, 0x6A); }), 2 * 400) << "two chests ahead";
  const testing_support::Screenshot& result = shots[1];
  EXPECT_GT(count(result, [&](const uint8_t* p) { return near(p, 0xF4, 0xF0, 0xE6); }), area / 10) << "the result panel";
  EXPECT_GT(count(result, [&](const uint8_t* p) { return near(p, 0x3E, 0x27, 0x23) || near(p, 0x5D, 0x40, 0x37); }), 500) << "its texts";
  EXPECT_GT(count(result, [&](const uint8_t* p) { return near(p, 0xF2, 0xC1, 0x4E); }), 2 * 300) << "the chests half the target opens";
}

}  // namespace
