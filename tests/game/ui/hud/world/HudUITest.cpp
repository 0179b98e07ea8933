// The in-world bars over actors: finding their actor, the enemy bar's timeline, the control
// countdown, the Race combo and what happens when the actor goes.
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/ui/hud/world/HudUI.h"
#include "tests/game/ui/hud/HudFixture.h"

namespace ui_test {
namespace {

// Health bars from the HUD prefabs are placed beside fake actors, and their fills, texts and
// visibility are read after stepping time. An actor and its bar are siblings under one root, which
// is how BarOf() gets from one to the other, and why an actor can be destroyed while its bar
// remains. Changing an actor's health does not redraw the bar in these tests: UpdateHealth() is
// called after the setters. Several checks pause the time scale to separate what runs on game time
// from what does not.
constexpr const char* kEnemyBar = "UI/Prefabs/Hud/HudUI_Enemy";
constexpr const char* kPlayerBar = "UI/Prefabs/Hud/HudUI_Player";

class HudUITest : public HudFixture {
 protected:
  engine::SceneObject* cam = nullptr;
  void SetUp() override {
    HudFixture::SetUp();
    LoadScene("MainStage");
    cam = world().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    // The camera is tilted by 50 degrees, so a bar that was not turned towards it would fail the
    // rotation comparison.
    cam->transform().SetPositionAndRotation({0, 12, -9}, engine::math::Euler({50, 0, 0}));
  }
  // Searches from the actor's parent, so the actor must have one. The true also finds a bar whose
  // object is inactive.
  static game::HudUI* BarOf(game::ActorBase* a) { return a->transform().parent()->object().GetComponentInChildren<game::HudUI>(true); }
  // Reads the health root and not the bar object, because the bar stays active while its contents
  // are hidden.
  static bool Shown(game::HudUI* bar) { return bar->hpRootGo->activeInHierarchy(); }
};

TEST_F(HudUITest, AnEnemyBarShowsOnEachChangeAndFadesThreeSecondsAfterTheLast) {
  auto* enemy = ActorWithBar<FakeEnemy>("Enemy", kEnemyBar, 100, 100, {4, 0, 6});
  enemy->SetCurrentLevel(12);
  game::HudUI* bar = BarOf(enemy);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->_userType, game::UserType::Enemy);
  EXPECT_EQ(bar->followTrans.Get(), &enemy->transform());
  tw->Step();
  EXPECT_FALSE(Shown(bar));  // only after a change
  EXPECT_EQ(bar->mLevelNumberText->text, "");

  // Health goes 80, 60, 40, giving fills of 0.8, 0.6 and 0.4. The hits are 1 s apart, so the
  // display time has to start again with each one.
  for (int hit = 0; hit < 3; ++hit) {
    enemy->SetCurrentHp(enemy->CurrentHp() - 20);
    bar->UpdateHealth(true);
    EXPECT_TRUE(Shown(bar));
    EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, 0.8f - 0.2f * static_cast<float>(hit));
    tw->StepSeconds(1.0);
    EXPECT_TRUE(Shown(bar));
  }
  EXPECT_FLOAT_EQ(bar->mHpSubFillImage->fillAmount, 0.4f);  // the trail caught up within 1 s
  EXPECT_EQ(bar->mLevelNumberText->text, "12");  // written on the first show
  // 1 s after the last hit already; hidden 3.5 s after it.
  tw->StepSeconds(1.9);
  // 1.0 + 1.9 = 2.9 s after the last hit the bar is still fully opaque. At 3.25 s it is fading and
  // at 3.55 s it is gone.
  EXPECT_TRUE(Shown(bar));
  EXPECT_FLOAT_EQ(bar->hpCanvasGroup->alpha, 1);
  tw->StepSeconds(0.35);
  EXPECT_TRUE(Shown(bar));
  EXPECT_LT(bar->hpCanvasGroup->alpha, 1);
  tw->StepSeconds(0.3);
  EXPECT_FALSE(Shown(bar));

  // The level is written once; UpdateLevel writes it again.
  enemy->SetCurrentLevel(13);
  bar->UpdateHealth(false);
  EXPECT_EQ(bar->mLevelNumberText->text, "12");
  bar->UpdateLevel();
  EXPECT_EQ(bar->mLevelNumberText->text, "13");

  // Always shown: never hides by itself.
  bar->AlwaysShow();
  // 5 s is well past the 3.5 s after which the bar would otherwise have hidden.
  tw->StepSeconds(5);
  EXPECT_TRUE(Shown(bar));
}

TEST_F(HudUITest, BarsRideAboveTheirActorFacingTheCameraEvenWhilePaused) {
  auto* enemy = ActorWithBar<FakeEnemy>("Enemy", kEnemyBar, 50, 100, {4, 0, 6});
  auto* hero = ActorWithBar("Hero", kPlayerBar, 50, 100, {-2, 0, 1});
  game::HudUI* heroBar = BarOf(hero);
  EXPECT_EQ(heroBar->_userType, game::UserType::Player);
  // With the scale at 0 no game time passes, so following the actor and turning to the camera must
  // not depend on it.
  world().time().SetTimeScale(0);
  tw->Step();
  hero->transform().SetPosition({3, 0.5f, 3});
  tw->Step();
  // The player bar sits 2.2 above its actor, which gives a height of 0.5 + 2.2 = 2.7 here.
  EXPECT_NEAR(glm::distance(heroBar->transform().position(), engine::Vec3(3, 0.5f + 2.2f, 3)), 0, 1e-4);
  EXPECT_TRUE(SameRotation(heroBar->transform().rotation(), cam->transform().rotation()));
  EXPECT_TRUE(SameRotation(BarOf(enemy)->transform().rotation(), cam->transform().rotation()));
  world().time().SetTimeScale(1);
  // A player bar stays.
  EXPECT_TRUE(Shown(heroBar));
  // 4 s would be long enough for an enemy bar to fade out.
  tw->StepSeconds(4);
  EXPECT_TRUE(Shown(heroBar));
}

TEST_F(HudUITest, FillsUseFloatingPointAndAnInactiveBarIgnoresUpdates) {
  auto* hero = ActorWithBar("Hero", kPlayerBar, 1, 3);
  game::HudUI* bar = BarOf(hero);
  tw->Step();
  // Integer division would turn 1 of 3 into 0, so this catches a lost conversion.
  EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, 1.0f / 3);
  EXPECT_FLOAT_EQ(bar->mHpSubFillImage->fillAmount, 1.0f / 3);
  struct Case {
    int hp, max;
    // The expected fill stays within 0 to 1: 7 of 3 gives 1, -4 of 3 gives 0, and a maximum of 0
    // gives 0 with no division result to show.
    float fill;
  } cases[] = {{0, 3, 0}, {7, 3, 1}, {-4, 3, 0}, {5, 0, 0}};
  for (const Case& c : cases) {
    hero->SetMaxHp(c.max);
    hero->SetCurrentHp(c.hp);
    // With false the trailing fill moves along at once, so both fills can be compared without a
    // step.
    bar->UpdateHealth(false);
    EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, c.fill) << c.hp << "/" << c.max;
    EXPECT_FLOAT_EQ(bar->mHpSubFillImage->fillAmount, c.fill);
  }
  bar->object().SetActive(false);
  hero->SetMaxHp(10);
  hero->SetCurrentHp(5);
  bar->UpdateHealth(true);
  // The last row left the fill at 0; had the inactive bar taken the update, 5 of 10 would read
  // 0.5.
  EXPECT_FLOAT_EQ(bar->mHpFillImage->fillAmount, 0);
}

TEST_F(HudUITest, TheCountdownRoundsUpAndHidesAtZero) {
  auto* body = ActorWithBar("Body", kPlayerBar, 10, 10);
  game::HudUI* bar = BarOf(body);
  tw->Step();
  EXPECT_FALSE(bar->timeRootGo->activeSelf());
  bar->UpdateTime(0.5f, 4.2f);  // not shown yet: nothing
  EXPECT_FALSE(bar->timeRootGo->activeSelf());
  struct Case {
    float left;
    // A part of a second counts as a whole one: 4.2 gives "5s" and 0.3 gives "1s", while an exact
    // 4.0 stays "4s".
    const char* text;  // nullptr: hidden
  } cases[] = {{4.2f, "5s"}, {4.0f, "4s"}, {0.3f, "1s"}, {0, nullptr}, {-1, nullptr}};
  // The row before the 0 row leaves the countdown visible, so that row tests hiding and not just
  // staying hidden.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    bar->ShowTime(0.3f, c.left);
    EXPECT_EQ(bar->timeRootGo->activeSelf(), c.text != nullptr);
    if (c.text) {
      EXPECT_EQ(bar->mTimeText->text, c.text);
    }
  }
  // The last row hid the countdown, so it is shown again to give HideTime() something to do.
  bar->ShowTime(1, 9.5f);
  bar->HideTime();
  EXPECT_FALSE(bar->timeRootGo->activeSelf());
}

TEST_F(HudUITest, ABarWithoutItsActorRemovesItself) {
  // No health or holder beside it.
  engine::SceneObject* root = world().CreateObject("Lonely");
  // The root holds nothing but the bar, so its search for an actor has to fail; the Ref then shows
  // that the object is gone.
  engine::Ref<engine::SceneObject> stray(world().Instantiate(kEnemyBar, &root->transform()));
  tw->Step();
  EXPECT_FALSE(stray);
  EXPECT_TRUE(tw->log().ContainsError("removes itself"));

  auto* enemy = ActorWithBar<FakeEnemy>("Enemy", kEnemyBar, 10, 10);
  engine::Ref<engine::SceneObject> bar(&BarOf(enemy)->object());
  tw->Step();
  world().Destroy(&enemy->object());  // the actor alone, not its root
  // The bar is the actor's sibling and is not destroyed along with it, so it needs these frames to
  // notice the loss and remove itself.
  tw->Step(2);
  EXPECT_FALSE(bar);
}

TEST_F(HudUITest, TheRaceComboShowsTheCountAndGoesOffAfterItsHide) {
  auto* plain = ActorWithBar("Plain", kPlayerBar, 10, 10);
  BarOf(plain)->ShowCombo(2);  // outside the Race mode there is no combo text
  EXPECT_FALSE(BarOf(plain)->tx_combo);

  // The mode is set before the car's bar is created, and that bar then has the combo text which
  // the earlier one lacks.
  game::GameData::Instance().CurrentGameType = game::GameType::Race;
  auto* car = ActorWithBar("Car", kPlayerBar, 10, 10);
  game::HudUI* bar = BarOf(car);
  ASSERT_TRUE(bar->tx_combo);
  auto& anims = world().Service<engine::AnimatorSystem>();
  anims.SetRecording(true);
  bar->ShowCombo(3);
  EXPECT_TRUE(bar->tx_combo->object().activeSelf());
  EXPECT_EQ(bar->tx_combo->text, "Combo x3");
  world().time().SetTimeScale(0);  // the hide counts real time
  bar->HideCombo();
  // 0.25 s after the hide the text is still on and at 0.35 s it is off, although the time scale is
  // 0.
  tw->StepSeconds(0.25);
  EXPECT_TRUE(bar->tx_combo->object().activeSelf());
  tw->StepSeconds(0.1);
  EXPECT_FALSE(bar->tx_combo->object().activeSelf());
  std::vector<std::string> triggers;
  for (const auto& r : anims.records())
    if (r.kind == engine::AnimRecord::Kind::SetTrigger) triggers.push_back(r.name);
  // Records of all objects are collected here, so the list also shows that nothing else fired a
  // trigger in the meantime.
  EXPECT_EQ(triggers, (std::vector<std::string>{"t_show", "t_hide"}));
}

}  // namespace
}  // namespace ui_test
