// The hub road in the window: the touches of a headless run from the hub through stage 1 and
// back are replayed by the game under a virtual display at the same frame length, with a
// screenshot at each step, each checked for what must be on screen. Skipped where xvfb-run
// is not installed.
#include "engine/camera/Screen.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "tests/support/GameHarness.h"
#include "tests/support/InputRecorder.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiDriver.h"
#include "tests/support/WindowRun.h"
#include "tests/support/base/HubWalker.h"
#include "tests/support/combat/StagePilot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using testing_support::Screenshot;
using testing_support::TestWorld;

namespace {

// Share of the shot's pixels that `match`.
double Share(const Screenshot& s, const std::function<bool(int r, int g, int b)>& match) {
  long n = 0;
  // The cast comes before the multiplication, so the product is computed as a long and not as an
  // int.
  const long total = static_cast<long>(s.width) * s.height;
  for (long i = 0; i < total; ++i) {
    // Pixels are packed as three bytes, red, green and blue, so pixel i starts at byte i * 3.
    const uint8_t* p = s.rgb.data() + i * 3;
    n += match(p[0], p[1], p[2]);
  }
  // An empty shot would give 0/0, a NaN, which fails both the greater-than and the less-than
  // checks below.
  return static_cast<double>(n) / static_cast<double>(total);
}

// Each channel is compared on its own and the tolerance is inclusive: a target red of 0x5A, which
// is 90, accepts 76 to 104.
bool Near(int r, int g, int b, int R, int G, int B, int tolerance = 14) {
  return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance;
}
bool HubGround(int r, int g, int b) { return Near(r, g, b, 0x5A, 0x6B, 0x4E); }
// The gap between red and green keeps yellows out: (255, 220, 60) passes with a gap of 35, (255,
// 240, 60) fails with 15.
bool RingFill(int r, int g, int b) { return r > 180 && g > 120 && b < 90 && r - g > 30; }
bool RocketScreen(int r, int g, int b) { return Near(r, g, b, 0x0B, 0x10, 0x30, 8); }
// The upper limit on blue shuts out pure white, so a blank white screen scores zero.
bool VictoryPanel(int r, int g, int b) { return r > 225 && g > 225 && b > 205 && b < 245; }

TEST(HubRoadWindow, TheRoadFromTheHubToStageOneAndBackPlaysTheSameInTheWindow) {
  if (!testing_support::HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  testing_support::GameHarness game;
  auto run = game.NewRun();
  (*run)->Service<engine::Screen>().SetSize(540, 960);  // the window's size
  // The recorder exists before the scene loads and the first touch is made, so the script covers
  // the whole walk.
  testing_support::InputRecorder touches(run->world());
  run->LoadScene("Mainbase");
  const auto now = [&] { return (*run)->time().unscaledTime(); };
  const auto active = [&] { return (*run)->scenes().activeSceneName(); };
  // Moments are pushed in the order of the road, and shots[i] below is the picture taken at at[i];
  // a new moment in the middle shifts the later indexes.
  std::vector<double> at;

  testing_support::HubWalker walk(*run);
  ASSERT_TRUE(walk.UntilControl(15));
  run->StepSeconds(0.5);
  at.push_back(now());  // the hub
  const engine::Vec3 ring = (*run)->Find("RocketGate/Ring")->transform().position();
  ASSERT_TRUE(walk.To(ring, 0.4f, 20));
  run->StepSeconds(0.8);
  at.push_back(now());  // on the ring, filling
  ASSERT_TRUE(run->StepUntil([] { return game::LoadingScene::Loading(); }, 600));
  run->StepSeconds(0.3);
  at.push_back(now());  // the rocket screen
  ASSERT_TRUE(run->StepUntil([&] { return active() == "MainStage" && !game::LoadingScene::Loading(); }, 900));
  // The instance is tested first because it may still be null; the pilot needs a stick that
  // accepts drags.
  ASSERT_TRUE(run->StepUntil([] { return game::JoystickControl::Instance() && game::JoystickControl::Instance()->enableDrag; }, 900));
  at.push_back(now());  // the stage
  testing_support::StagePilot pilot(*run);
  ASSERT_TRUE(pilot.PlayUntil([] { return game::GameManager::mGameState() == game::GameState::Success; }, 300)) << pilot.Describe();
  // One more step after the win lets the pilot take its finger off the stick before Claim is
  // clicked.
  pilot.Step();
  run->StepSeconds(1.5);
  at.push_back(now());  // the victory panel
  testing_support::UiDriver(*run).Click("Common/UIRoot/CanvasUI/SuccessPanel/Box/Claim");
  ASSERT_TRUE(run->StepUntil([&] { return active() == "Mainbase" && !game::LoadingScene::Loading(); }, 1200));
  run->StepSeconds(4);
  at.push_back(now());  // the hub again

  // The directory has to outlive the replay, which reads the script from it.
  testing_support::TempDir dir;
  const std::string script = dir.File("road.input");
  ASSERT_TRUE(touches.Save(script));
  if (const char* keep = std::getenv("GOOLER_ROAD_SCRIPT")) {
    touches.Save(keep);
    // Seventeen significant digits are enough to read back exactly the same double.
    for (double t : at) std::printf("shot at %.17g\n", t);
  }
  std::vector<Screenshot> shots;
  std::string error;
  ASSERT_TRUE(testing_support::RunForScreenshots("--scene Mainbase --input '" + script + "'" + testing_support::ReplayFrameArgument(), at,
                                                 shots, error))
      << error;
  // This must stop the test on a mismatch, since the checks below index shots directly.
  ASSERT_EQ(shots.size(), at.size());
  EXPECT_GT(Share(shots[0], HubGround), 0.3) << "the hub's ground";
  EXPECT_GT(Share(shots[1], HubGround), 0.3) << "the hub's ground";
  // The ring covers little of the screen: 0.002 of 540 x 960 pixels is about 1037.
  EXPECT_GT(Share(shots[1], RingFill), 0.002) << "the rocket ring's fill";
  EXPECT_GT(Share(shots[2], RocketScreen), 0.5) << "the rocket screen";
  // The stage is recognised by what is absent: neither the hub's ground nor the rocket screen may
  // reach a twentieth of the picture.
  EXPECT_LT(Share(shots[3], HubGround), 0.05) << "the stage, not the hub";
  EXPECT_LT(Share(shots[3], RocketScreen), 0.05) << "the stage, not the rocket screen";
  EXPECT_GT(Share(shots[4], VictoryPanel), 0.15) << "the victory panel";
  EXPECT_GT(Share(shots[5], HubGround), 0.3) << "the hub again";
}

}  // namespace
