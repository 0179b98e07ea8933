// The hero's slime screen: the purchase paid at the click and applied by the animation's
// event, its milestones and body-kind icons, and the hints of the first upgrade.
#include "game/data/config/RoleClassSO.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/slime/SlimeLevelHolder.h"
#include "game/ui/screens/slime/SlimeUI.h"
#include "tests/game/ui/screens/ScreensFixture.h"

namespace ui_test {
namespace {

using game::RoleClass;

// Follows a purchase through its two stages: coins leave at the click, and the level waits as
// pending until the animation's event or the hiding of the screen applies it. Open stores the
// hero's level before loading, so the screen starts from it, and balances are set before Open as
// well. Timed checks use Wait, mostly in pairs that fall just before and just after a delay.
class SlimeScreensTest : public ScreensFixture {
 protected:
  game::SlimeUI* slime = nullptr;
  const std::string c = "SlimeUI/Canvas/";
  void Open(int level = 1) {
    if (level > 1) data().SetRoleLevel(RoleClass::Master, level);
    engine::SceneObject* canvas = LoadScreen("SlimeUI");
    slime = canvas->GetComponent<game::SlimeUI>();
    canvas->SetActive(true);
    tw->Step(2);
  }
  int Level() { return data().GetRoleLevel(RoleClass::Master); }
  // Takes the level being bought, not the current one: at level 3 the next step costs Price(4).
  // Reading it from the configuration keeps the tests independent of the actual prices.
  int Price(int level) {
    return game::RoleClassSO::Instance().GetRoleTypesByClass(RoleClass::Master).GetUpgradeRes(game::ResType::Coin, level);
  }
};

TEST_F(SlimeScreensTest, APurchaseIsPaidAtTheClickAndAppliedByTheAnimationEvent) {
  SetBalance(1000000, 1000);
  Open(3);
  EXPECT_EQ(TextAt(c + "CurrentLevelText"), "Lv.3");
  EXPECT_EQ(TextAt(c + "NextLevelText"), "Lv.4");
  EXPECT_EQ(TextAt(c + "UpdateGo/Money/moneyText"), std::to_string(Price(4)));
  Press(c + "UpdateGo/upgradeBtn");
  EXPECT_EQ(Coins(), 1000000 - Price(4));
  // The level is still the old one here; only the coins have moved.
  EXPECT_EQ(Level(), 3);
  EXPECT_TRUE(slime->HasPendingLevel());
  Wait(1);
  EXPECT_EQ(Level(), 4);
  EXPECT_FALSE(slime->HasPendingLevel());
  EXPECT_TRUE(Shown(c + "UpgradeEffect"));
  EXPECT_EQ(TextAt(c + "CurrentLevelText"), "Lv.4");
  EXPECT_TRUE(data().IsGameProcessFinish("Process_FinishLevelUpSlime"));
}

TEST_F(SlimeScreensTest, ClicksWhileALevelIsPendingDoNothing) {
  SetBalance(1000000, 1000);
  Open(3);
  game::QuindleUtils::TimeScale(0);  // the animation stands still; the click throttle does not
  Press(c + "UpdateGo/upgradeBtn");
  // Long enough for the click throttle to run out, so the second press is turned away by the
  // pending level and not by the throttle.
  Wait(2.5);
  Press(c + "UpdateGo/upgradeBtn");
  EXPECT_EQ(Coins(), 1000000 - Price(4));
  // Lets the animation reach its event, and keeps the stopped time from reaching later code.
  game::QuindleUtils::ResetTimeScale();
  Wait(1);
  EXPECT_EQ(Level(), 4);
  EXPECT_EQ(Coins(), 1000000 - Price(4));
}

TEST_F(SlimeScreensTest, AScreenHiddenBeforeTheEventAppliesThePaidLevel) {
  const int top = game::GameConfig::Instance().maxLevel;
  SetBalance(10000000, 1000);
  // One below the top, so the purchase buys the last level there is.
  Open(top - 1);
  EXPECT_EQ(TextAt(c + "NextLevelText"), "Lv." + std::to_string(top));
  Press(c + "UpdateGo/upgradeBtn");
  // No frame runs between the press and the hiding, so the event cannot have fired; hiding the
  // screen must apply the level already paid for.
  At("SlimeUI/Canvas")->SetActive(false);
  EXPECT_EQ(Level(), top);
  EXPECT_EQ(Coins(), 10000000 - Price(top));
  At("SlimeUI/Canvas")->SetActive(true);
  tw->Step();
  EXPECT_FALSE(Shown(c + "UpdateGo"));
  // The button is hidden at the top level, so the handler is called directly to check that it
  // refuses by itself.
  slime->OnBtnClick();
  EXPECT_EQ(Coins(), 10000000 - Price(top));
}

TEST_F(SlimeScreensTest, TooFewCoinsShowTheMessageAndKeepEverything) {
  SetBalance(5, 0);
  Open();
  // With 5 coins the two buttons swap places: the one that only shows the message replaces the one
  // that pays.
  EXPECT_TRUE(Shown(c + "UpdateGo/notEnoughBtn"));
  EXPECT_FALSE(Shown(c + "UpdateGo/upgradeBtn"));
  Press(c + "UpdateGo/notEnoughBtn");
  EXPECT_EQ(Tips().back(), "Need More Money!");
  EXPECT_EQ(Coins(), 5);
  EXPECT_FALSE(slime->HasPendingLevel());
}

TEST_F(SlimeScreensTest, MilestonesAndBodyKindsOpenAtTheirLevel) {
  Open(4);
  auto* holder = At(c + "Strip/Milestone5")->GetComponent<game::SlimeLevelHolder>();
  EXPECT_FALSE(holder->LockAnimator->enabled());
  EXPECT_TRUE(Shown(c + "Strip/Soldier") && !Shown(c + "Strip/Soldier/Lock"));  // opens at 4
  EXPECT_TRUE(Shown(c + "Strip/Car/Lock"));                                     // opens at 6
  data().SetRoleLevel(RoleClass::Master, 5);
  // Raising the stored level reaches the open screen at once, without a frame in between.
  EXPECT_TRUE(holder->LockAnimator->enabled());
  EXPECT_FALSE(At(c + "Strip/Milestone10/Lock")->GetComponent<engine::Animator>()->enabled());
  // Another class's level-up changes nothing on the hero's screen.
  data().SetRoleLevel(RoleClass::Melee, 9);
  // Melee's 9 would show here if the screen took level changes of every class.
  EXPECT_EQ(slime->currentLevel, 5);

  data().SetRoleLevel(RoleClass::Master, 6);
  auto* car = At(c + "Strip/Car")->GetComponent<engine::Animator>();
  // The unlock starts a moment after the level is reached: not yet at 0.2 s, under way by 0.35 s.
  Wait(0.2);
  EXPECT_FALSE(car->IsInState("Unlock"));
  Wait(0.15);
  EXPECT_TRUE(car->IsInState("Unlock"));
  EXPECT_TRUE(car->GetBool("Unlock"));
  // The lock disappears only once the unlock animation has played out, and then the icon can be
  // pressed to show its model.
  Wait(1);
  EXPECT_FALSE(Shown(c + "Strip/Car/Lock"));
  Press(c + "Strip/Car");
  EXPECT_TRUE(Shown(c + "RoleShowOnly"));
  EXPECT_EQ(At("SlimeUI/ShowStage/ModelRoot")->transform().children().back()->object().name(), "Show_Car");
}

TEST_F(SlimeScreensTest, HintsShowASecondAfterOpeningAndTheBackHintFiveSecondsAfterTheFirstPurchase) {
  SetBalance(1000000, 1000);
  Open();
  // The waits add up to 0.8 and then 1.2 seconds, either side of the one-second delay.
  Wait(0.8);
  EXPECT_FALSE(Shown(c + "UpdateGo/Learning1"));
  Wait(0.4);
  EXPECT_TRUE(Shown(c + "UpdateGo/Learning1"));
  EXPECT_TRUE(Shown(c + "UpdateGo/Learning2"));
  Press(c + "UpdateGo/upgradeBtn");
  EXPECT_FALSE(Shown(c + "UpdateGo/Learning1"));
  // Again either side of the delay: 4.8 seconds is too early for the back hint, 5.2 is past its
  // five.
  Wait(4.8);
  EXPECT_FALSE(Shown(c + "BackFinger"));
  Wait(0.4);
  EXPECT_TRUE(Shown(c + "BackFinger"));

  // Reopened: no hint (the lesson is done), the back hint cancelled.
  At("SlimeUI/Canvas")->SetActive(false);
  At("SlimeUI/Canvas")->SetActive(true);
  // Longer than the one second after which the upgrade hints would have come up on a first visit.
  Wait(1.5);
  EXPECT_FALSE(Shown(c + "BackFinger"));
  EXPECT_FALSE(Shown(c + "UpdateGo/Learning1"));
}

TEST_F(SlimeScreensTest, AReopenedScreenCancelsAPendingBackHint) {
  SetBalance(1000000, 1000);
  Open();
  Press(c + "UpdateGo/upgradeBtn");
  Wait(2);
  At("SlimeUI/Canvas")->SetActive(false);
  At("SlimeUI/Canvas")->SetActive(true);
  // Together with the 2 seconds before reopening this makes 7, so a five-second timer left running
  // would have fired by now.
  Wait(5);
  EXPECT_FALSE(Shown(c + "BackFinger"));
  // -1 is what the field holds when no back hint is waiting.
  EXPECT_EQ(slime->delayShowBackFinger, -1);
}

}  // namespace
}  // namespace ui_test
