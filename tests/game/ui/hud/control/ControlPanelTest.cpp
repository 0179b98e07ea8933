// The control panel of a taken-over body: the quit button by mode, the quit itself, the
// rounded seconds and its moves.
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "tests/game/ui/hud/HudFixture.h"

namespace ui_test {
namespace {

// The driver's path to the panel inside the StageHud instance that SetUp creates.
constexpr const char* kPanel = "StageHud/ControlPanel";

// A body that records how it was given up.
class FakeBody : public game::PlayerBase {
 public:
  int ended = 0;
  // Starts as true so that reading false later proves EndControl(false) was really called.
  bool lastDeadEnd = true;
  // Does not call the base, so the give-up is only recorded and the body stays usable for the rest
  // of the test.
  void EndControl(bool isDeadEnd) override {
    ++ended;
    lastDeadEnd = isDeadEnd;
  }
};

class ControlPanelTest : public HudFixture {
 protected:
  game::ControlPanel* panel = nullptr;
  game::PlayerContainer* pc = nullptr;
  FakeBody* body = nullptr;
  void SetUp() override {
    HudFixture::SetUp();
    // The HUD is made while the scene loads, so the panel's instance exists by the time it is
    // asked for below.
    LoadScene("MainStage", [](engine::World& w, engine::SceneObject&) { w.Instantiate("UI/Prefabs/Hud/StageHud"); });
    panel = game::ControlPanel::Instance();
    ASSERT_NE(panel, nullptr);
    // The tests use these references without checks; a fatal failure here keeps the test body from
    // running.
    ASSERT_TRUE(panel->mQuitButton && panel->mTimeFillImage && panel->mTimeText && panel->mRoleIconImage);
    engine::SceneObject* players = world().CreateObject("PlayerContainer");
    pc = players->AddComponent<game::PlayerContainer>();
    engine::SceneObject* root = world().CreateObject("TankRoot", &players->transform());
    body = world().CreateObject("Tank", &root->transform())->AddComponent<FakeBody>();
    // The role decides which icon the panel shows, here the one ending in "Tank".
    body->roleType = game::RoleType::Tank;
    tw->Step();
  }
  // Needs both the button and the countdown ring visible, so a false result means that at least
  // one of them is off.
  bool ButtonShown() { return panel->mQuitButton->object().activeInHierarchy() && panel->mTimeFillImage->object().activeInHierarchy(); }
  void TakeOver() {
    // The body comes first, since showing the button also sets the icon from that body's role. The
    // calls then go through the interface, as a game-side caller would make them.
    pc->SlavePlayer = body;
    game::IControlPanel::Instance().ShowQuitButton();
    game::IControlPanel::Instance().InitTime(12);
  }
};

TEST_F(ControlPanelTest, QuitGivesTheBodyUpAliveAndCountsTheQuit) {
  EXPECT_EQ(&game::IControlPanel::Instance(), panel);
  EXPECT_FALSE(ButtonShown());
  TakeOver();
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(panel->mRoleIconImage->sprite, "UI/Texture/UITexture/card/icon_in/Tank");
  EXPECT_EQ(panel->mTimeText->text, "12");
  EXPECT_FLOAT_EQ(panel->mTimeFillImage->fillAmount, 1);
  tw->Step();
  ui->Click(std::string(kPanel) + "/QuitButton");
  EXPECT_EQ(body->ended, 1);
  // False means given up alive, not ended by death.
  EXPECT_FALSE(body->lastDeadEnd);
  EXPECT_EQ(pc->manualQuitCount, 1);
  game::IControlPanel::Instance().HideQuitButton();
  EXPECT_FALSE(ButtonShown());

  // With only the hero steered there is nothing to give up.
  pc->SlavePlayer.Reset();
  // Called directly because the button is hidden by now and could not be tapped.
  panel->OnQuitButtonClick();
  EXPECT_EQ(body->ended, 1);
  EXPECT_EQ(pc->manualQuitCount, 1);
}

TEST_F(ControlPanelTest, NoQuitButtonInTheRaceAndCrazyModes) {
  struct Case {
    game::GameType mode;
    bool shown;
  } cases[] = {{game::GameType::Race, false}, {game::GameType::CrazyStage, false}, {game::GameType::MainStage, true}, {game::GameType::SurviveStage, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Clears what the case before left on, so a button seen below was shown by this case.
    panel->HideQuitButton();
    // Has to be set before TakeOver, as the mode is what decides whether ShowQuitButton shows
    // anything.
    game::GameData::Instance().CurrentGameType = c.mode;
    TakeOver();
    EXPECT_EQ(ButtonShown(), c.shown);
  }
}

TEST_F(ControlPanelTest, SecondsRoundHalfAwayFromZero) {
  struct Case {
    float left;
    const char* text;
  } cases[] = {{4.4f, "4"}, {4.5f, "5"}, {4.6f, "5"}, {0.49f, "0"}, {0.5f, "1"}, {12, "12"}, {-0.5f, "-1"}};
  // The halves tell the rounding rules apart: rounding to even would turn 4.5 into 4, and floor(x
  // + 0.5) would turn -0.5 into 0 instead of -1.
  for (const Case& c : cases) {
    panel->UpdateTime(0.25f, c.left);
    EXPECT_EQ(panel->mTimeText->text, c.text) << c.left;
  }
  // The fill is the first argument as given, whatever seconds came with it.
  EXPECT_FLOAT_EQ(panel->mTimeFillImage->fillAmount, 0.25f);
  // Starting a countdown fills the ring completely, however few seconds it begins with.
  panel->InitTime(4.4f);
  EXPECT_EQ(panel->mTimeText->text, "4");
  EXPECT_FLOAT_EQ(panel->mTimeFillImage->fillAmount, 1);
}

TEST_F(ControlPanelTest, MovesEndWhereTheyShould) {
  engine::RectTransform* rt = panel->_rectTransform.Get();
  const engine::Vec2 home = rt->anchoredPosition();
  panel->MoveUp();
  // A look in mid-move, which shows that the panel glides; 0.55 s in all is enough to land exactly
  // on 100.
  tw->StepSeconds(0.25);
  EXPECT_GT(rt->anchoredPosition().y, 0);
  EXPECT_LT(rt->anchoredPosition().y, 100);
  tw->StepSeconds(0.3);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 100);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, home.x);
  panel->MoveDown();
  tw->StepSeconds(0.55);
  // Down ends at height 0, an absolute place, not at a distance measured from where the move
  // began.
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0);

  // The tutorial's slide: from (400, 500) to (0, 0) in 1 s, the button on from the start.
  pc->SlavePlayer = body;
  panel->ShowQuitButtonAni();
  EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(400, 500));
  EXPECT_TRUE(ButtonShown());
  tw->StepSeconds(0.5);
  EXPECT_GT(rt->anchoredPosition().x, 0);
  // 1.05 s in total, just past the end of the slide, so the exact end position can be compared.
  tw->StepSeconds(0.55);
  EXPECT_EQ(rt->anchoredPosition(), engine::Vec2(0, 0));

  // The button's endless punch stops at the size it had.
  engine::Transform& button = panel->mQuitButton->transform();
  panel->QuitBtnStartAni();
  tw->StepSeconds(0.1);
  EXPECT_NE(button.localScale(), engine::Vec3(1));
  // Still tweening 2.13 s after the start, so the punch repeats until it is told to stop.
  tw->StepSeconds(2.03);
  EXPECT_TRUE(engine::Tween::IsTweening(&button));
  // Stopping can catch the button at any point of a punch, so the scale must be put back to 1 as
  // well as the tween ended.
  panel->QuitBtnEndAni();
  EXPECT_EQ(button.localScale(), engine::Vec3(1));
  EXPECT_FALSE(engine::Tween::IsTweening(&button));
}

}  // namespace
}  // namespace ui_test
