// Floating tips, resource tips, icon bursts, press buttons, long press and the paged view.
#include "engine/core/World.h"
#include "engine/ui/ScrollRect.h"
#include "game/framework/sound/Haptics.h"
#include "game/ui/buttons/CustomButton.h"
#include "game/ui/FlyTipPanel.h"
#include "game/ui/buttons/LongPressButton.h"
#include "game/ui/buttons/PageView.h"
#include "game/ui/ResFlyTip.h"
#include "game/ui/ResFlyTipBig.h"
#include "tests/support/UiFixture.h"

namespace ui_test {
namespace {

using game::GameConstant;
using R = game::GameConstant::ResType;

// Drives tips and buttons through simulated time and pointer input, then checks what is left under
// the top canvas. TipsTest calls the static entry points of the tip classes and finds the results
// again by object name, since the name is what ties later gains to a tip already on show.
// ButtonsTest builds its own widgets on the same canvas, presses them through ui and counts
// callbacks. Lifetimes are pinned by looking just before and just after the expected end.
class TipsTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    LoadScene("MainStage");
  }
  // Counts direct children of CanvasTop only, and skips objects already marked destroyed but still
  // listed among the children.
  int CountNamed(const std::string& name) {
    int n = 0;
    for (engine::Transform* c : world().Find("Common/CanvasTop")->transform().children())
      n += c->object().name() == name && !c->object().destroyed();
    return n;
  }
};

TEST_F(TipsTest, FlyTipShowsItsTextAndItsAnimationEndsIt) {
  game::FlyTipPanel* tip = game::FlyTipPanel::ShowFlyTip("Not enough crystal cards");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->flyText->text, "Not enough crystal cards");
  EXPECT_NE(game::FlyTipPanel::ShowFlyTipSmall("small"), nullptr);
  tw->StepSeconds(1.2);
  EXPECT_TRUE(ui->Exists("Common/CanvasTop/FlyTextUI"));
  tw->StepSeconds(0.5);
  EXPECT_FALSE(ui->Exists("Common/CanvasTop/FlyTextUI"));
  EXPECT_FALSE(ui->Exists("Common/CanvasTop/InformTextUI"));
}

// The gains come at 0, 0.4 and 0.8 s, and the loop ends at 1.2 s, 0.4 s after the last one. The
// tip is still there 1.4 s after that gain and gone at 1.6 s. Since 1.4 s after the last gain is
// 2.2 s after the first, each gain must restart the countdown.
TEST_F(TipsTest, GainsOfOneKindAddUpAndTheTipGoesAfterTheLastGain) {
  for (int i = 0; i < 3; ++i) {
    game::ResFlyTip::AddResTip(R::Coin, 10);
    tw->StepSeconds(0.4);
  }
  game::ResFlyTip* tip = world().Find("Common/CanvasTop/ResFlyTipCoin")->GetComponent<game::ResFlyTip>();
  EXPECT_EQ(tip->resNumber->text, "+30");
  EXPECT_EQ(CountNamed("ResFlyTipCoin"), 1);
  tw->StepSeconds(1.0);  // 1.4 s after the last gain
  EXPECT_TRUE(ui->Exists("Common/CanvasTop/ResFlyTipCoin"));
  tw->StepSeconds(0.2);
  EXPECT_FALSE(ui->Exists("Common/CanvasTop/ResFlyTipCoin"));
  // A later gain starts a fresh tip.
  game::ResFlyTip::AddResTip(R::Coin, 5);
  EXPECT_EQ(world().Find("Common/CanvasTop/ResFlyTipCoin")->GetComponent<game::ResFlyTip>()->resNumber->text, "+5");
}

TEST_F(TipsTest, EachKindHasItsIconAndHeight) {
  struct Case {
    R type;
    const char* name;
    const char* icon;
    float y;
  } cases[] = {{R::Coin, "ResFlyTipCoin", "UI/Texture/UITexture/card/icon_money", -350},
               {R::Diamond, "ResFlyTipDiamond", "UI/Texture/UITexture/card/icon_diamond", -300},
               {R::Card, "ResFlyTipCard", "UI/Texture/UITexture/card/icon_card", -250},
               {R::Reward, "ResFlyTipReward", "UI/Texture/UITexture/newshop/icon_adsmoney", -200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::ResFlyTip* tip = game::ResFlyTip::AddResTip(c.type, 1);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->object().name(), c.name);
    EXPECT_EQ(tip->ResIcon->sprite, c.icon);
    EXPECT_FLOAT_EQ(tip->transform().localPosition().y, c.y);
  }
  // The heights above are starting points, read before any frame has run; within 0.6 s the coin
  // tip rises 50 units, from -350 to -300.
  tw->StepSeconds(0.6);
  EXPECT_NEAR(world().Find("Common/CanvasTop/ResFlyTipCoin")->transform().localPosition().y, -300, 0.01);
}

TEST_F(TipsTest, NothingShowsInTheCrazyMode) {
  // The mode lives in GameData, which the fixture resets in TearDown, so it does not carry over to
  // other tests.
  game::GameData::Instance().CurrentGameType = game::GameType::CrazyStage;
  EXPECT_EQ(game::ResFlyTip::AddResTip(R::Coin, 10), nullptr);
  EXPECT_FALSE(ui->Exists("Common/CanvasTop/ResFlyTipCoin"));
}

TEST_F(TipsTest, SlimeTipCountsRescuesAndFliesToTheCounter) {
  engine::SceneObject* counter = Widget(world(), "SlimeCounter", &world().Find("Common/CanvasTop")->transform(), {80, 80}, {300, 500});
  engine::Ref<engine::RectTransform> counterRect = counter->GetComponent<engine::RectTransform>();
  // The getter captures an engine::Ref and resolves it on each call instead of keeping a raw
  // pointer to the widget.
  game::ResFlyTip::SetSlimeCounter([counterRect] { return counterRect.Get(); });
  game::ResFlyTip::AddCollectSlime();
  game::ResFlyTip* tip = game::ResFlyTip::AddCollectSlime();
  EXPECT_EQ(tip->resNumber->text, "+2");
  tw->StepSeconds(1.6);
  // Renamed, so that the next rescue starts its own tip, and on its way.
  EXPECT_EQ(tip->object().name(), "_ResFlyTipSlime");
  game::ResFlyTip* next = game::ResFlyTip::AddCollectSlime();
  EXPECT_NE(next, tip);
  EXPECT_EQ(next->resNumber->text, "+1");
  tw->StepSeconds(0.6);
  EXPECT_EQ(CountNamed("_ResFlyTipSlime"), 0);
}

// The amounts sit on both sides of the steps: 49 coins give 2 icons and 50 give 10, while 1000
// diamonds still give 10 and 1001 cards give 20. Reward and Map give no icons, whatever the 100
// would otherwise earn.
TEST_F(TipsTest, BurstIconCountsByAmount) {
  struct Case {
    R type;
    int n;
    int icons;
  } cases[] = {{R::Coin, 1, 2}, {R::Coin, 49, 2}, {R::Coin, 50, 10}, {R::Diamond, 1000, 10},
               {R::Card, 1001, 20}, {R::Reward, 100, 0}, {R::Map, 100, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(game::ResFlyTipBig::AddResTip(c.type, c.n), c.icons);
  }
  // No frame has run since the bursts, so the three coin cases are all still present: 2 + 2 + 10 =
  // 14.
  EXPECT_EQ(CountNamed("moneyFly"), 14);
  EXPECT_EQ(CountNamed("diamondFly"), 10);
  EXPECT_EQ(CountNamed("cardFly"), 20);
  tw->StepSeconds(2.1);  // every flight lasts 1 to 2 s
  EXPECT_EQ(CountNamed("moneyFly") + CountNamed("diamondFly") + CountNamed("cardFly"), 0);
}

class ButtonsTest : public UiFixture {
 protected:
  engine::World* w = nullptr;
  engine::Transform* canvas = nullptr;
  void SetUp() override {
    UiFixture::SetUp();
    LoadScene("MainStage");
    w = &world();
    canvas = &w->Find("Common/CanvasTop")->transform();
  }
};

TEST_F(ButtonsTest, PressAndReleaseClickOnceWithTheClickSound) {
  for (bool upSound : {false, true}) {
    SCOPED_TRACE(upSound);
    // The first button stays alive during the second pass, so the second sits 200 units higher,
    // clear of its 100 unit height.
    engine::SceneObject* o = Widget(*w, upSound ? "B2" : "B1", canvas, {200, 100}, {0, upSound ? 200.0f : 0.0f});
    auto* b = o->AddComponent<game::CustomButtonNoDrag>();
    b->NeedClickUpSound = upSound;
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    tw->Step();
    // Counting plays a probe effect itself, but EffectsPlayed subtracts earlier probes, so the
    // difference between two calls is just what the button played. Haptics need a baseline too, as
    // the second pass still sees the first button's entry.
    const int before = EffectsPlayed();
    const size_t haptics = game::Haptics::Played().size();
    const float y = o->transform().localPosition().y;
    ui->Down(std::string("Common/CanvasTop/") + o->name());
    tw->StepSeconds(0.1);
    EXPECT_NEAR(o->transform().localPosition().y, y - 5, 0.01);
    EXPECT_EQ(clicks, 0);
    ui->Up(std::string("Common/CanvasTop/") + o->name());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EffectsPlayed() - before, upSound ? 2 : 1);
    EXPECT_EQ(game::Haptics::Played().size(), haptics + 1);
    tw->StepSeconds(0.1);
    EXPECT_NEAR(o->transform().localPosition().y, y, 0.01);
  }
}

// The button is 200 wide, so a drag of 400 leaves it and one of 20 stays on it. Only CustomButton
// loses its click when the pointer leaves; CustomButtonNoDrag still clicks after 400. In all three
// cases mTouched must be cleared.
TEST_F(ButtonsTest, DraggingOffCancelsOnlyTheDragFollowingButton) {
  struct Case {
    bool follows;
    engine::Vec2 drag;
    int clicks;
  } cases[] = {{true, {400, 0}, 0}, {true, {20, 0}, 1}, {false, {400, 0}, 1}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(i);
    const std::string name = "Drag" + std::to_string(i++);
    engine::SceneObject* o = Widget(*w, name, canvas, {200, 100}, {0, -300});
    game::CustomButtonNoDrag* b = c.follows ? o->AddComponent<game::CustomButton>() : o->AddComponent<game::CustomButtonNoDrag>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    tw->Step();
    ui->Drag("Common/CanvasTop/" + name, c.drag);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(b->mTouched);
    // All cases use the same spot, so each button is removed before the next one is built.
    w->Destroy(o);
    tw->Step();
  }
}

TEST_F(ButtonsTest, LongPressFiresAtThePressAndThenEveryTenthOfASecond) {
  tw->SetFrameSeconds(0.03);
  engine::SceneObject* o = Widget(*w, "Long", canvas);
  auto* lp = o->AddComponent<game::LongPressButton>();
  int fires = 0;
  lp->onLongPress.AddListener([&] { ++fires; });
  tw->Step();
  ui->Down("Common/CanvasTop/Long");
  EXPECT_EQ(fires, 1);
  tw->Step(3);  // 0.09 s: not yet
  EXPECT_EQ(fires, 1);
  tw->Step(1);  // 0.12 s
  EXPECT_EQ(fires, 2);
  // The wait starts again from zero at each fire, dropping the 0.02 s overshoot: 36 frames / 4 = 9
  // more fires, 2 + 9 = 11. Carrying the overshoot over would fire more often.
  tw->Step(36);  // every fourth frame at 0.03 s
  EXPECT_EQ(fires, 11);
  ui->Up("Common/CanvasTop/Long");
  tw->Step(10);
  EXPECT_EQ(fires, 11);
}

TEST_F(ButtonsTest, PagedViewCyclesAndMovesByHand) {
  engine::SceneObject* view = Widget(*w, "Pages", canvas, {600, 400});
  engine::SceneObject* content = w->CreateObject("Content", &view->transform());
  auto* contentRect = content->AddComponent<engine::RectTransform>();
  for (int i = 0; i < 3; ++i) Widget(*w, "Page" + std::to_string(i), &content->transform());
  // The scroll view and its content are in place before PageView is added, because PageView
  // disables itself when it finds no ScrollRect.
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->content = contentRect;
  auto* pv = view->AddComponent<game::PageView>();
  pv->autoPlay = true;
  tw->Step();
  EXPECT_EQ(pv->totalPage, 3);
  EXPECT_EQ(pv->selectPage, 1);
  EXPECT_FALSE(scroll->enabled());
  std::vector<int> pages;
  for (int i = 0; i < 3; ++i) {
    tw->StepSeconds(5.0);
    pages.push_back(pv->selectPage);
  }
  EXPECT_EQ(pages, (std::vector<int>{2, 3, 1}));
  pv->autoPlay = false;
  // Pages count from 1, and MoveRight goes to the lower number. With true it wraps from page 1 to
  // 3; with false, MoveLeft stays put on the last page.
  pv->MoveRight(true);
  EXPECT_EQ(pv->selectPage, 3);
  // Pages are spaced by the view's width of 600, not by their own 200: page 3 lies at -(3 - 1) x
  // 600 = -1200.
  EXPECT_FLOAT_EQ(pv->targetHorizontalPosition, -1200);
  pv->MoveLeft(false);
  EXPECT_EQ(pv->selectPage, 3);
  pv->MoveRight(false);
  EXPECT_EQ(pv->selectPage, 2);
}

TEST_F(ButtonsTest, PagedViewWithoutScrollViewTurnsItselfOff) {
  engine::SceneObject* view = Widget(*w, "Pages", canvas);
  auto* pv = view->AddComponent<game::PageView>();
  // No frame is stepped before this check, so the component must switch itself off while it is
  // being added.
  EXPECT_FALSE(pv->enabled());
  EXPECT_TRUE(tw->log().Contains("PageView Component Need Activity ScrollRect !"));
}

}  // namespace
}  // namespace ui_test
