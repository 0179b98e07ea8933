// The companion slot bar, driven by taps: its start by the slot count, the looks of a slot,
// the close button and its throttle, the Crazy mode, the lock tip and the rest-part slide.
#include "game/combat/companions/SonSlime.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/TipSink.h"
#include "game/ui/hud/companions/GoolerSlot.h"
#include "game/ui/hud/companions/GoolerSlotControl.h"
#include "game/stages/ILevelPart.h"
#include "tests/support/combat/CompanionWorld.h"
#include "tests/support/UiDriver.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace game;
using testing_support::CompanionWorld;
using testing_support::CompanionWorldOptions;

namespace {

// A path in the running scene's hierarchy, as the UI driver looks objects up, not a resource path.
constexpr const char* kBar = "SonSlimeContainer/SlotCanvas/Bar";

// SlotPath(0, "Equip/Close") gives "SonSlimeContainer/SlotCanvas/Bar/Slot0/Equip/Close"; without a
// child it names the slot itself.
std::string SlotPath(int i, const char* child = "") {
  std::string p = std::string(kBar) + "/Slot" + std::to_string(i);
  if (*child) p += std::string("/") + child;
  return p;
}

// What a slot shows: 'E' empty, 'U' unarmed companion, 'A' armed, 'L' locked, '-' hidden.
char Look(GoolerSlot& s) {
  // Tested first, because the four child flags keep their own values while the slot is hidden.
  if (!s.object().activeSelf()) return '-';
  const bool e = s.noSlimeGo->activeSelf(), u = s.haveSlimeGo->activeSelf(), a = s.equipGo->activeSelf(), l = s.lockGo->activeSelf();
  // The flags add up as 0 or 1 each. Any sum but 1 means that two looks overlap or none is on, and
  // the '?' then fails every comparison with an expected row.
  if (e + u + a + l != 1) return '?';
  return e ? 'E' : u ? 'U' : a ? 'A' : 'L';
}

// With both flags set, partType() says StartPart while IsRestPart() still answers true. The slide
// test needs that mix to show that a start part keeps the bar hidden.
class StubPart : public engine::Component, public ILevelPart {
 public:
  bool rest = false, start = false;
  bool IsRestPart() const override { return rest; }
  PartType partType() const override { return start ? PartType::StartPart : rest ? PartType::RestPart : PartType::BattlePart; }
};
class StubStage : public engine::Component, public IStageControl {
 public:
  // Null stands for a stage that has no current part yet.
  StubPart* part = nullptr;
  ILevelPart* CurrentLevelPart() override { return part; }
};

class GoolerSlotBar : public ::testing::Test {
 protected:
  std::unique_ptr<CompanionWorld> w;
  std::unique_ptr<testing_support::UiDriver> ui;

  // Called by each test instead of a SetUp, since the slot count and the mode have to be known
  // when the world is made. It can be called again within a test for a fresh world.
  void Make(int topLevel, GameType mode = GameType::MainStage) {
    CompanionWorldOptions o;
    o.topLevel = topLevel;
    o.mode = mode;
    // The driver is built on the old world's TestWorld, so it has to go before that world does.
    ui.reset();
    w.reset();
    w = std::make_unique<CompanionWorld>(o);
    ui = std::make_unique<testing_support::UiDriver>(w->tw());
  }
  GoolerSlotControl& bar() { return *w->sons->GoolerSlotControl; }
  GoolerSlot& slot(int i) { return *bar().GoolerSlots[static_cast<size_t>(i)]; }
  // One letter per widget in slot order, so the length of the string also tells how many widgets
  // there are.
  std::string Looks() {
    std::string s;
    for (size_t i = 0; i < bar().GoolerSlots.size(); ++i) s += Look(slot(static_cast<int>(i)));
    return s;
  }
  // Gives the one-based position of the single lit star: 0 when none is lit, -1 when two or more
  // are. With only starList[2] active the result is 3; a level is therefore shown by one star
  // object, not by a row of them.
  int Lit(int i) {
    int lit = 0;
    for (size_t k = 0; k < slot(i).starList.size(); ++k)
      if (slot(i).starList[k]->activeSelf()) lit = lit ? -1 : static_cast<int>(k) + 1;
    return lit;
  }
};

TEST_F(GoolerSlotBar, TheRowStartsAFifthOfASecondInAndShowsTheOpenSlots) {
  struct Case {
    int topLevel;
    const char* looks;
  } cases[] = {{1, "ULLLL"}, {7, "UUULL"}, {14, "UUUUU"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topLevel);
    // Each case gets a new world, so the start is watched from its beginning every time.
    Make(c.topLevel);
    w->StepFrame(0.05);
    EXPECT_EQ(Looks(), "EEEEE");  // not started yet
    w->StepSeconds(0.1);
    EXPECT_EQ(Looks(), c.looks);
    // The limit has to match the open slots on show: "UUULL" holds three 'U', so maxSlime is 3.
    EXPECT_EQ(bar().maxSlime, std::count(c.looks, c.looks + 5, 'U'));
  }
}

TEST_F(GoolerSlotBar, NoSlotHidesTheWholeRow) {
  Make(0);
  w->StepSeconds(0.2);
  // The bar's own object is switched off, not its slots one by one, so the driver cannot find the
  // path either.
  EXPECT_FALSE(bar().object().activeSelf());
  EXPECT_FALSE(ui->Exists(kBar));
}

TEST_F(GoolerSlotBar, AnArmedSlotShowsItsIconAndOneStarPerLevel) {
  Make(7);
  w->StepSeconds(0.2);
  // 0 and 6 lie outside the five stars: the slot still looks armed but no star is lit. Running 0
  // straight after 5 also proves that the old star is put out.
  for (int level : {1, 3, 5, 0, 6}) {
    SCOPED_TRACE(level);
    bar().AddWeapon(1, LootObject::Laser, level);
    EXPECT_EQ(Look(slot(1)), 'A');
    EXPECT_EQ(Lit(1), level >= 1 && level <= 5 ? level : 0);
    EXPECT_EQ(slot(1).weaponIconImage->sprite, "UI/Texture/UITexture/hud/Weaponicon/icon_LootLaser");
  }
  // Changes the star without arming the slot again; the level 6 before it left none lit.
  bar().LevelUp(1, 4);
  EXPECT_EQ(Lit(1), 4);
  // Cleared so that the error found below can only come from the next call.
  w->tw().log().Clear();
  bar().AddWeapon(9, LootObject::Laser, 1);  // no such widget
  EXPECT_TRUE(w->tw().log().ContainsError("no slot widget 9"));
}

TEST_F(GoolerSlotBar, ARowShortOfWidgetsShowsWhatItHas) {
  Make(7);
  // Done before any time passes, so the row meets the shortage when it starts.
  bar().GoolerSlots.resize(2);  // a bar made with two widgets for five slots
  w->StepSeconds(0.2);
  EXPECT_TRUE(w->tw().log().ContainsError("2 slot widgets for 5 slots"));
  EXPECT_EQ(Look(slot(0)), 'U');
  EXPECT_EQ(Look(slot(1)), 'U');
  w->sons->AddWeaponToSlot(2, LootObject::Claw, 1);  // the companion is armed all the same
  EXPECT_TRUE(w->tw().log().ContainsError("no slot widget 2"));
  // The container counts the armed companion even though the bar had no widget to show it on.
  EXPECT_EQ(w->sons->currentSlotNumber, 1);
}

TEST_F(GoolerSlotBar, AWeaponThatCameFirstStaysShownWhenTheRowStarts) {
  Make(7);
  // Arrives before the first step, while the row has not started; the start must open slots 1 and
  // 2 without resetting slot 0 to unarmed.
  bar().AddWeapon(0, LootObject::SMG, 2);
  w->StepSeconds(0.2);
  EXPECT_EQ(Looks(), "AUULL");
  EXPECT_EQ(Lit(0), 2);
}

TEST_F(GoolerSlotBar, TheCloseButtonThrowsTheWeaponOffOncePerHalfSecond) {
  Make(7);
  w->StepSeconds(0.7);
  w->sons->AddWeaponFollower(LootObject::BaseBall, 1);
  SonSlime* s = w->Companion(0);
  ASSERT_TRUE(s && s->haveWeapon);
  // The tap has to reach past the widget: the companion loses its weapon and the container's count
  // drops along with the look.
  ui->Click(SlotPath(0, "Equip/Close"));
  EXPECT_EQ(Look(slot(0)), 'U');
  EXPECT_FALSE(s->haveWeapon);
  EXPECT_EQ(w->sons->currentSlotNumber, 0);
  // Re-armed at once, a second tap within the half second is ignored.
  w->sons->AddWeaponFollower(LootObject::BaseBall, 1);
  ui->Click(SlotPath(0, "Equip/Close"));
  EXPECT_EQ(Look(slot(0)), 'A');
  // Both the look and the companion are checked, so a tap that was only half ignored would show.
  EXPECT_TRUE(s->haveWeapon);
  // Lets the throttle run out; the same tap works again after it.
  w->StepSeconds(0.5);
  ui->Click(SlotPath(0, "Equip/Close"));
  EXPECT_EQ(Look(slot(0)), 'U');
  EXPECT_EQ(w->sons->currentSlotNumber, 0);
  // An unarmed slot has nothing to throw.
  slot(0).RemoveWeapon();
  // Still 0: removing from an unarmed slot must not count down a second time.
  EXPECT_EQ(w->sons->currentSlotNumber, 0);
}

TEST_F(GoolerSlotBar, TheCrazyModeHidesTheCloseButtons) {
  Make(1, GameType::CrazyStage);  // every slot is open there
  w->StepSeconds(0.15);
  EXPECT_EQ(Looks(), "UUUUU");
  // The button's own flag is read, because equipGo is off in an unarmed slot and would hide the
  // button in any mode.
  EXPECT_TRUE(slot(0).closeButton->object().activeSelf());
  // The buttons go a moment after the slots open: still on at 0.15 s, off by 0.25 s.
  w->StepSeconds(0.1);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(slot(i).closeButton->object().activeSelf()) << i;
  // Arming turns the equip group on, so a missing close button is now due to the mode alone.
  bar().AddWeapon(0, LootObject::Pistol, 1);
  EXPECT_FALSE(ui->Exists(SlotPath(0, "Equip/Close")));
}

TEST_F(GoolerSlotBar, ALockedSlotTellsHowToUnlockMore) {
  Make(4);
  w->StepSeconds(0.2);
  // The sink is static and may hold tips from earlier.
  TipSink::Clear();
  ui->Click(SlotPath(3, "Lock"));
  // A different slot from the first tap, yet still only one tip: the throttle is shared by the
  // row, not kept per slot.
  ui->Click(SlotPath(4, "Lock"));  // within the throttle
  ASSERT_EQ(TipSink::FlyTips().size(), 1u);
  EXPECT_EQ(TipSink::FlyTips()[0], "Merge slimes on the farm to unlock more companions");
}

TEST_F(GoolerSlotBar, ItSlidesInOnRestPartsOnly) {
  Make(7);
  w->StepSeconds(0.2);
  auto* stage = w->world().CreateObject("Stage")->AddComponent<StubStage>();
  SeamSlot<IStageControl>::Register(stage);
  stage->part = w->world().CreateObject("Part")->AddComponent<StubPart>();
  engine::Animator& anim = *bar()._animator;
  // The third case is a rest part that is also the start part, which stays hidden. The fourth
  // repeats the first to show that the bar comes back after being hidden.
  struct Case {
    bool rest, start, shown;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {true, false, true}};
  for (const Case& c : cases) {
    stage->part->rest = c.rest;
    stage->part->start = c.start;
    // The part's flags are set before the event because the handler reads them during the call;
    // the animator is checked with no step in between.
    EventManager::TriggerEvent(EventNames::EVENT_LEVELPART_ACTIVE);
    EXPECT_EQ(anim.GetBool("Show"), c.shown);
  }
  stage->part = nullptr;  // no part yet: hidden
  EventManager::TriggerEvent(EventNames::EVENT_LEVELPART_ACTIVE);
  EXPECT_FALSE(anim.GetBool("Show"));
}

TEST_F(GoolerSlotBar, RemoveAllWeaponEmptiesTheOpenSlots) {
  Make(7);
  w->StepSeconds(0.7);
  w->sons->AddWeaponFollower(LootObject::BaseBall, 1);
  w->sons->AddWeaponFollower(LootObject::Claw, 1);
  // Open slots fall back to unarmed and locked ones stay locked, while the container's count
  // returns to 0.
  bar().RemoveAllWeapon();
  EXPECT_TRUE(bar().IsLevelFinish);
  EXPECT_EQ(Looks(), "UUULL");
  EXPECT_EQ(w->sons->currentSlotNumber, 0);
}

}  // namespace
