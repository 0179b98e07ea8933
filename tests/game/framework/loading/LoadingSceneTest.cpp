// Scene changes through the loading screens: one change at a time, the minimum times of the
// rocket and slime screens, the progress bar, the alternating slime animations, resuming a
// paused game, and screens whose animation events never come.
#include "game/framework/loading/LoadingScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingSceneSlime.h"
#include "game/framework/loading/LoadingZombieRandom.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using game::LoadingScene;
using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

// One simulated frame, used as the unit of slack where a change may land a few frames late.
constexpr double kFrame = 1.0 / 60.0;

// Calls GotoScene twice in one frame, from its first Update.
struct TwoChangesInOneFrame : engine::Component {
  bool done = false;
  void Update() override {
    // Later frames ask for nothing, so the scenes recorded can only come from the two calls below.
    if (done) return;
    done = true;
    LoadingScene::GotoScene("Target", "LoadingScene");
    LoadingScene::GotoScene("Other", "LoadingSceneRocket");
  }
};

// A game running in "From", with "Target" and "Other" to change to; records when each scene
// became active, in scaled seconds.
struct Changes {
  // Declared before run because run is built from it in the initializer list; members are also
  // destroyed in reverse order, so the world goes first.
  GameHarness game;
  std::unique_ptr<TestWorld> run;
  std::vector<std::pair<std::string, double>> entered;

  explicit Changes(double targetLoadSeconds = 0) : run(game.NewRun()) {
    engine::SceneManager& scenes = (*run)->scenes();
    scenes.Register("Target", [](engine::World& w, engine::Scene&) { w.CreateObject("TargetMarker"); });
    scenes.Register("Other", [](engine::World& w, engine::Scene&) { w.CreateObject("OtherMarker"); });
    scenes.SetSimulatedLoadSeconds("Target", targetLoadSeconds);
    // The callback keeps this, so a Changes object has to stay where it was built for as long as
    // its world runs.
    scenes.sceneLoaded.push_back([this](engine::Scene& s, engine::LoadSceneMode) {
      entered.emplace_back(s.name(), (*run)->time().time());
    });
    run->LoadScene("From", [](engine::World& w, engine::Scene&) { w.CreateObject("App")->AddComponent<game::GameApplication>(); });
    // The step runs the application object once in From; clearing afterwards drops From itself, so
    // the recorded list begins with the first loading screen.
    run->Step();
    entered.clear();
  }

  engine::World& world() { return run->world(); }
  // Gives the first entry when a scene was entered more than once, and nothing when it was never
  // entered.
  std::optional<double> EnteredAt(const std::string& scene) const {
    for (const auto& [name, at] : entered)
      if (name == scene) return at;
    return std::nullopt;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& e : entered) out.push_back(e.first);
    return out;
  }
};

TEST(GotoScene, TwoChangesInOneFrameLoadOnlyTheFirst) {
  Changes c;
  c.world().CreateObject("Caller")->AddComponent<TwoChangesInOneFrame>();
  // Long enough for a second change to run as well, so a queued Other would show up in the names.
  c.run->StepSeconds(8);
  EXPECT_EQ(c.Names(), (std::vector<std::string>{"LoadingScene", "LoadingBlankScene", "Target"}));
  EXPECT_EQ(c.world().scenes().activeSceneName(), "Target");
  EXPECT_FALSE(LoadingScene::Loading());
  // The dropped call must not overwrite the name of the next scene either.
  EXPECT_EQ(LoadingScene::NextScene(), "Target");
}

TEST(GotoScene, ACallWhileAChangeRunsIsDroppedAndTheNextOneAfterwardsWorks) {
  Changes c;
  LoadingScene::GotoScene("Target", "LoadingScene");
  // One second is inside the slime screen's 2 s minimum, so the first change is certainly still
  // running when the second call comes.
  c.run->StepSeconds(1);
  LoadingScene::GotoScene("Other", "LoadingScene");
  c.run->StepSeconds(4);
  EXPECT_EQ(c.world().scenes().activeSceneName(), "Target");
  LoadingScene::GotoScene("Other", "LoadingScene");
  c.run->StepSeconds(4);
  EXPECT_EQ(c.world().scenes().activeSceneName(), "Other");
  EXPECT_FALSE(LoadingScene::Loading());
}

TEST(GotoScene, AnUnknownSceneIsRefusedWithoutBlockingLaterChanges) {
  Changes c;
  // The first call has a bad target and the second a bad loading screen. Both are refused inside
  // the call, before Loading turns true, which is why a later change is not blocked.
  LoadingScene::GotoScene("Nowhere", "LoadingScene");
  LoadingScene::GotoScene("Target", "NoSuchLoadingScene");
  EXPECT_FALSE(LoadingScene::Loading());
  EXPECT_TRUE(c.run->log().ContainsError("\"Nowhere\""));
  EXPECT_TRUE(c.run->log().ContainsError("\"NoSuchLoadingScene\""));
  c.run->Step();
  LoadingScene::GotoScene("Target", "LoadingScene");
  c.run->StepSeconds(4);
  EXPECT_EQ(c.world().scenes().activeSceneName(), "Target");
}

// --- minimum times --------------------------------------------------------------------------

struct TimingCase {
  const char* name;
  const char* loadingScene;
  double loadSeconds;     // how long the next scene takes to load
  double earliest;        // the next scene is active no sooner (scaled seconds after the call)
  double latest;          // and no later than this
};

class Timing : public ::testing::TestWithParam<TimingCase> {};

TEST_P(Timing, TheNextSceneBecomesActiveAfterTheMinimumTime) {
  const TimingCase& t = GetParam();
  Changes c(t.loadSeconds);
  const double start = c.world().time().time();
  LoadingScene::GotoScene("Target", t.loadingScene);
  // The extra 1.5 s lets the screen finish hiding, since it is still up when the next scene
  // becomes active.
  c.run->StepSeconds(t.latest + 1.5);

  std::optional<double> at = c.EnteredAt("Target");
  ASSERT_TRUE(at.has_value());
  // The tiny allowance absorbs rounding in the sum of many frame times.
  EXPECT_GE(*at - start, t.earliest - 1e-6);
  EXPECT_LE(*at - start, t.latest);
  EXPECT_EQ(c.Names(), (std::vector<std::string>{t.loadingScene, "LoadingBlankScene", "Target"}));
  // The screen hid after the scene became active, and is gone.
  EXPECT_FALSE(LoadingScene::Loading());
  EXPECT_EQ(c.world().FindObjectOfType<LoadingScene>(true), nullptr);
  EXPECT_NE(c.world().Find("TargetMarker"), nullptr);
}

// Rocket and Slime load in 0.5 s, far below their minimums of 3 s and 2 s, so there the minimum
// decides. Three frames are 0.05 s, which makes the Rocket window 3.00 to 3.05 s; the slow load
// gets six frames, 4.4 to 4.5 s.
INSTANTIATE_TEST_SUITE_P(
    Table, Timing,
    ::testing::Values(TimingCase{"Rocket", "LoadingSceneRocket", 0.5, 3.0, 3.0 + 3 * kFrame},
                      TimingCase{"Slime", "LoadingScene", 0.5, 2.0, 2.0 + 3 * kFrame},
                      // A slow load outlasts the minimum: the show (0.4 s), the blank scene,
                      // then the 4 s load.
                      TimingCase{"SlimeSlowLoad", "LoadingScene", 4.0, 4.4, 4.4 + 6 * kFrame},
                      // The fade holds nothing back: 0.3 s fade in, the blank scene, the load.
                      TimingCase{"Fade", "LoadingCrazyScene", 0.5, 0.8, 0.8 + 6 * kFrame}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SlimeScreen, TheBarStopsAt99PercentUntilTheSceneIsLoaded) {
  // A 4 s load is twice the slime screen's 2 s minimum, which leaves a long stretch where the bar
  // has run its course but the scene is not there.
  Changes c(4.0);
  LoadingScene::GotoScene("Target", "LoadingScene");
  auto* screen = c.world().FindObjectOfType<game::LoadingSceneSlime>();
  ASSERT_NE(screen, nullptr);
  engine::Image* bar = screen->progressImage.Get();
  engine::Text* percent = screen->progressText.Get();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(percent, nullptr);

  // One second of the 2 s minimum gives a fill of 0.5, so the bar follows the minimum time and not
  // the 4 s load.
  c.run->StepSeconds(1);
  EXPECT_NEAR(bar->fillAmount, 0.5f, 0.01f);
  EXPECT_EQ(percent->text, "50%");
  c.run->StepSeconds(2.5);  // past the minimum, the scene still loading
  // At 3.5 s the load cannot be over, as it starts only after the show and takes 4 s. Time alone
  // would have filled the bar long ago; it is held at 0.99.
  ASSERT_FALSE(c.EnteredAt("Target").has_value());
  EXPECT_FLOAT_EQ(bar->fillAmount, 0.99f);
  EXPECT_EQ(percent->text, "99%");
  ASSERT_TRUE(c.run->StepUntil([&] { return c.EnteredAt("Target").has_value(); }, 120));
  // Two frames let the bar take in the finished load while the hide animation still runs. The bar
  // and its text belong to the screen, so the check that a change is still running must pass
  // before they are read again.
  c.run->Step(2);
  ASSERT_TRUE(LoadingScene::Loading());  // hiding
  EXPECT_FLOAT_EQ(bar->fillAmount, 1.0f);
  EXPECT_EQ(percent->text, "100%");
}

TEST(SlimeScreen, SuccessiveLoadsAlternateTheNormalAndTheInvertedAnimation) {
  Changes c;
  std::vector<std::string> controllers;
  for (const char* next : {"Target", "Other", "Target"}) {
    LoadingScene::GotoScene(next, "LoadingScene");
    // The screen is looked up with no step after the call, so the loading scene is already in
    // place when GotoScene returns.
    auto* screen = c.world().FindObjectOfType<game::LoadingSceneSlime>();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->_animator.Get(), nullptr);
    controllers.push_back(screen->_animator->controllerData()->path);
    // Each change has to end before the next call, which would otherwise be dropped and leave the
    // old screen to be read twice. The alternation is remembered beyond the life of one screen,
    // since every load builds a new one.
    c.run->StepSeconds(4);
    ASSERT_FALSE(LoadingScene::Loading());
  }
  EXPECT_EQ(controllers, (std::vector<std::string>{"Animators/LoadingSlime", "Animators/LoadingSlimeInvert",
                                                   "Animators/LoadingSlime"}));
}

TEST(LoadingScreen, AChangeFromAPausedGameResumesIt) {
  Changes c(0.5);
  game::GameManager::Instance()->GamePause();
  ASSERT_FLOAT_EQ(c.world().time().timeScale(), 0.0f);
  LoadingScene::GotoScene("Target", "LoadingScene");
  // Checked before any frame has run: the resume happens inside GotoScene, not later in the
  // loading screen.
  EXPECT_FALSE(game::GameManager::Instance()->IsGamePause);
  EXPECT_FLOAT_EQ(c.world().time().timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(c.world().time().fixedDeltaTime(), 0.02f);
  c.run->StepSeconds(3);
  EXPECT_EQ(c.world().scenes().activeSceneName(), "Target");
}

// A slime screen without an animator: neither OnShowEnd nor OnHideEnd ever arrives.
void ScreenWithoutEvents(engine::World& w, engine::Scene&) {
  w.CreateObject("LoadingScreen")->AddComponent<game::LoadingSceneSlime>();
}

TEST(LoadingScreen, MissingAnimationEventsAreTakenAsArrivedAfterFiveSeconds) {
  Changes c(0.5);
  c.world().scenes().Register("SilentLoading", ScreenWithoutEvents);
  const double start = c.world().time().realtimeSinceStartup();
  LoadingScene::GotoScene("Target", "SilentLoading");

  // The two steps straddle the limit: at 4.9 s nothing is reported, at 5.1 s the missing OnShowEnd
  // has been.
  c.run->StepSeconds(4.9);
  EXPECT_FALSE(c.EnteredAt("Target").has_value());
  EXPECT_FALSE(c.run->log().ContainsError("OnShowEnd"));
  c.run->StepSeconds(0.2);
  EXPECT_TRUE(c.run->log().ContainsError("OnShowEnd"));
  // Then the blank scene and the 0.5 s load.
  ASSERT_TRUE(c.run->StepUntil([&] { return c.EnteredAt("Target").has_value(); }, 60));
  // 5 s of waiting for the show plus the 0.5 s load make 5.5 s. The start is read from the
  // real-time clock and the entry from scaled time, so this relies on both having run alike from
  // the beginning.
  EXPECT_NEAR(*c.EnteredAt("Target") - start, 5.5, 4 * kFrame);
  // The next scene is active but the change is not over: OnHideEnd is still awaited, for another
  // five seconds.
  EXPECT_TRUE(LoadingScene::Loading());

  c.run->StepSeconds(5.1);
  EXPECT_TRUE(c.run->log().ContainsError("OnHideEnd"));
  EXPECT_FALSE(LoadingScene::Loading());
  LoadingScene::GotoScene("Other", "LoadingScene");
  c.run->StepSeconds(3);
  EXPECT_EQ(c.world().scenes().activeSceneName(), "Other");
}

TEST(LoadingZombie, WalksLeftFromItsStartAgainAndAgain) {
  Changes c;
  engine::SceneObject* canvas = c.world().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  // Created inactive so that the position is set and the walker added before anything on the
  // object runs; the walk then starts from 450.
  engine::SceneObject* zombie = c.world().CreateObjectInactive("Zombie", &canvas->transform());
  auto* rect = zombie->AddComponent<engine::RectTransform>();
  rect->SetAnchoredPosition({450, -160});
  zombie->AddComponent<game::LoadingZombieRandom>();
  zombie->SetActive(true);

  float lowest = 450;
  int restarts = 0;
  float previous = 450;
  // 1200 frames are 20 s. With walks of at most 8 s, two of them end within 16 s, so two restarts
  // are sure to be seen.
  for (int i = 0; i < 60 * 20; ++i) {
    c.run->Step();
    const engine::Vec2 p = rect->anchoredPosition();
    EXPECT_FLOAT_EQ(p.y, -160);
    ASSERT_LE(p.x, 450.01f);
    ASSERT_GE(p.x, -1500.01f);
    lowest = std::min(lowest, p.x);
    // Walking only lowers x, so a rise of more than one unit between frames is the jump back to
    // the start.
    if (p.x > previous + 1) ++restarts;
    previous = p.x;
  }
  EXPECT_LE(lowest, -990);  // reached a goal between -1500 and -1000 before starting over
  EXPECT_GE(restarts, 2);   // at most 8 s a walk
}

}  // namespace
