// Panels following the game state, and the dialog's pause and OK ordering.
#include "engine/core/World.h"
#include "game/framework/app/GameManager.h"
#include "game/ui/DialogPanel.h"
#include "game/ui/HomePanel.h"
#include "game/ui/PanelManager.h"
#include "tests/support/UiFixture.h"

#include <vector>

namespace ui_test {
namespace {

using game::GameState;
using game::GameManager;

// Drives game state and dialogs in small scenes built on UiFixture and checks who hears what, and
// in which order. BuildStage puts two recording panels and the home panel under one PanelManager;
// the tests then change state through gm() and compare what the recorders saw. The dialog tests
// open a dialog, click its buttons by scene path, and step once so that opening and closing take
// effect.
struct RecordingPanel : game::PanelBase {
  std::vector<GameState> seen;
  void OnGameStateChange(GameState s) override { seen.push_back(s); }
};

class PanelsTest : public UiFixture {
 protected:
  engine::Ref<RecordingPanel> active, hidden;
  engine::Ref<game::HomePanel> home;
  void BuildStage(const std::string& name) {
    LoadScene(name, [this](engine::World& w, engine::SceneObject& canvas) {
      // The parent stays inactive until the end, so the manager wakes only when all three panels
      // are in place beneath it.
      engine::SceneObject* panels = w.CreateObjectInactive("Panels", &canvas.transform());
      active = w.CreateObject("Result", &panels->transform())->AddComponent<RecordingPanel>();
      engine::SceneObject* h = w.CreateObject("Fail", &panels->transform());
      hidden = h->AddComponent<RecordingPanel>();
      // Switched off to show that a panel need not be active to hear a state change.
      h->SetActive(false);
      home = w.CreateObject("HomePanel", &panels->transform())->AddComponent<game::HomePanel>();
      panels->AddComponent<game::PanelManager>();
      panels->SetActive(true);
    });
  }
};

TEST_F(PanelsTest, EveryPanelHearsEachRealChangeOnceInactiveOnesToo) {
  BuildStage("MainStage");
  // Playing and Success are each requested twice in a row. The repeats change nothing and must not
  // be passed on, so five requests leave three entries.
  const std::vector<GameState> script{GameState::Playing, GameState::Playing, GameState::Success, GameState::Success, GameState::Prepare};
  for (GameState s : script) gm().ChangeGameState(s);
  const std::vector<GameState> expected{GameState::Playing, GameState::Success, GameState::Prepare};
  EXPECT_EQ(active->seen, expected);
  EXPECT_EQ(hidden->seen, expected);
  EXPECT_FALSE(hidden->object().activeSelf());
  // The home panel hid itself on Playing (its level-start hook sends nothing).
  EXPECT_FALSE(home->object().activeSelf());
}

TEST_F(PanelsTest, AfterASceneChangeOnlyTheNewScenesPanelsHear) {
  // Other listeners may already be registered, so the final count is compared with this one
  // instead of with zero.
  const int listenersBefore = gm().OnGameStateChange.Count();
  BuildStage("MainStage");
  RecordingPanel* oldActive = active.Get();
  ASSERT_NE(oldActive, nullptr);
  BuildStage("SurviveStage");
  tw->Step();
  EXPECT_EQ(active.Get() == oldActive, false);
  gm().ChangeGameState(GameState::Playing);
  EXPECT_EQ(active->seen, std::vector<GameState>{GameState::Playing});
  // Had the first scene's panels stayed registered, the count would be six higher instead of
  // three.
  EXPECT_EQ(gm().OnGameStateChange.Count(), listenersBefore + 3);  // the new scene's three panels only
}

TEST_F(PanelsTest, DeregistrationIsSkippedOnceTheManagerIsGone) {
  BuildStage("MainStage");
  // The manager goes first (shutdown); the panels' scene follows without touching it.
  world().Destroy(&gm().object());
  tw->Step();
  ASSERT_TRUE(game::GameManager::ApplicationIsQuitting());
  // Cleared so that only errors raised while the panels' scene goes away are counted.
  tw->log().Clear();
  LoadScene("Mainbase");
  tw->Step();
  EXPECT_EQ(tw->log().Errors(), 0);
  // Still null: leaving the scene must not bring a new manager into being just to deregister from
  // it.
  EXPECT_EQ(game::GameManager::Instance(), nullptr);
}

class DialogTest : public UiFixture {};

TEST_F(DialogTest, OkResumesBeforeItsActionThenCloses) {
  LoadScene("MainStage");
  // Each row gives whether the dialog pauses, which button is pressed, and whether the action
  // should run.
  struct Case {
    bool pause;
    const char* press;
    bool actionRuns;
  } cases[] = {{true, "OK", true}, {true, "Close", false}, {false, "OK", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.press) + (c.pause ? " paused" : " unpaused"));
    bool ran = false;
    // These start at values that fail the later checks, so the checks pass only if the action
    // really ran and saw a resumed game.
    float scaleInAction = -1;
    bool pausedInAction = true;
    // The action captures this iteration's locals by reference, so the dialog has to be finished
    // with before the iteration ends.
    game::DialogPanel::ShowDialog("Return Home", "You'll lose rewards\nAre you sure?", [&] {
      ran = true;
      scaleInAction = world().time().timeScale();
      pausedInAction = gm().IsGamePause;
    }, c.pause);
    tw->Step();
    EXPECT_EQ(gm().IsGamePause, c.pause);
    EXPECT_EQ(world().time().timeScale(), c.pause ? 0.0f : 1.0f);
    ASSERT_TRUE(ui->Exists("Common/CanvasTop/Dialog"));
    ui->Click(std::string("Common/CanvasTop/Dialog/Box/") + c.press);
    tw->Step();
    EXPECT_EQ(ran, c.actionRuns);
    if (c.actionRuns) {
      // For the paused row the scale was 0 a moment ago; seeing 1 inside the action proves that
      // resuming comes first.
      EXPECT_EQ(scaleInAction, 1.0f);
      EXPECT_FALSE(pausedInAction);
    }
    EXPECT_FALSE(gm().IsGamePause);
    EXPECT_EQ(world().time().timeScale(), 1.0f);
    EXPECT_FALSE(ui->Exists("Common/CanvasTop/Dialog"));
  }
}

TEST_F(DialogTest, ShowsItsTexts) {
  LoadScene("MainStage");
  // No action is passed, so the third argument may be null for a dialog that only shows text.
  game::DialogPanel* d = game::DialogPanel::ShowDialog("Title", "Line one\nLine two", nullptr, false);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->titleLabel->text, "Title");
  EXPECT_EQ(d->contentLabel->text, "Line one\nLine two");
}

}  // namespace
}  // namespace ui_test
