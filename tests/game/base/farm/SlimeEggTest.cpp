// Eggs in nests: the countdown on the trusted clock, hatching (also while the game was
// closed), the tap that lets the slime out, and the speed-up pop-up with its free, card and
// advertisement offers.
#include "tests/game/base/farm/FarmFixture.h"

namespace farm_test {
namespace {

using R = game::GameConstant::ResType;

class SlimeEggTest : public FarmTest {
 protected:
  // One egg of `level` in nest 1 hatching in `seconds`, the farm open and settled.
  game::SlimeEgg* OpenWithEgg(double seconds, int level = 2) {
    // Everything is stored before Open, so the farm finds the egg already in its nest. The
    // Process_FinishCollectEgg flag keeps the lesson about the first hatched egg from starting,
    // and the clock is initialised before In works out a moment relative to it.
    TopLevel(4);
    game.store().SetInt("Process_FinishCollectEgg", 1);
    game::DateUtils::InitDate();
    StoreEggs({{1, level, In(seconds)}});
    Open();
    return Nest(1)->hatchingEgg.Get();
  }
  // Returns the egg it was given, so that the call can be wrapped around OpenWithEgg.
  game::SlimeEgg* OpenPopUp(game::SlimeEgg* e) {
    Press(e);
    run->StepSeconds(0.6);  // grown in
    return e;
  }
  // Plays the callbacks of one advertisement in order: shown, completed or failed, hidden. The
  // frame stepped at the end gives the game a chance to act on the outcome.
  void Advertisement(bool watched) {
    game.backend()->SendCallback("callback_didShowAdWithTag", "EggSpeedUp");
    game.backend()->SendCallback(watched ? "callback_didCompleteAdWithTag" : "callback_didFailToCompleteAdWithTag", "EggSpeedUp");
    game.backend()->SendCallback("callback_didHideAdWithTag", "EggSpeedUp");
    run->Step();
  }
  // Reads the saved record instead of the egg object, so it shows whether a change was written
  // down. Only the first record counts, which suits tests with a single egg; -1 means that none is
  // stored.
  double StoredLeft() {
    const auto eggs = Stored().hatchingEggDatas;
    return eggs.empty() ? -1 : engine::DateTime::DiffSeconds(Now(), eggs[0].bornDateTime);
  }
};

TEST(SlimeEggFormat, TheCountdownShowsAllHoursMinutesAndSeconds) {
  // Fractions are cut off, so 59.9 shows 59 seconds. Hours run past a day, 108000 seconds being 30
  // hours, and a negative rest shows as zero.
  const std::pair<double, const char*> cases[] = {
      {300, "0:05:00"}, {5400, "1:30:00"}, {108000, "30:00:00"}, {59.9, "0:00:59"}, {0.4, "0:00:00"}, {-3, "0:00:00"}};
  for (const auto& [s, text] : cases) EXPECT_EQ(game::SlimeEgg::FormatTime(s), text) << s;
}

TEST_F(SlimeEggTest, AnEggPutIntoANestCountsDownOnTheTrustedClockHatchesAndLetsItsSlimeOut) {
  TopLevel(4);
  Open();
  game::SlimeEgg* egg = game::SlimeEgg::CreateEggInGround(&farm(), 2);
  run->StepSeconds(1.2);
  UntilSettled();
  DragEggTo(egg, Nest(1));
  ASSERT_TRUE(egg->IsHatching);
  EXPECT_EQ(Countdown(egg), "0:05:00") << "bornTime 600, halved when laid";
  ASSERT_EQ(Stored().hatchingEggDatas.size(), 1u);
  EXPECT_EQ(Stored().hatchingEggDatas[0].nestNo, 1);
  EXPECT_EQ(Stored().hatchingEggDatas[0].eggLevel, 2);
  EXPECT_NEAR(StoredLeft(), 300, 1);
  // The egg becomes a child of the nest's hatching place, so its transform now hangs on the nest.
  EXPECT_EQ(egg->transform().parent(), &Nest(1)->HatchPlaceGo->transform());

  // Game time alone moves nothing: the trusted clock does.
  run->StepSeconds(5);
  EXPECT_EQ(Countdown(egg), "0:05:00");
  // 299 of the 300 seconds pass, which must leave 0:00:01 and an unhatched egg. The single second
  // added next reaches the moment exactly, and that already counts as hatched.
  game.device().AdvanceSeconds(299);
  run->StepSeconds(1.1);
  EXPECT_EQ(Countdown(egg), "0:00:01");
  EXPECT_FALSE(egg->IsHatched);
  game.device().AdvanceSeconds(1);
  run->StepSeconds(1.1);
  EXPECT_TRUE(egg->IsHatched);
  EXPECT_TRUE(egg->animator->GetBool("Hatched"));
  EXPECT_FALSE(egg->hatchingTimeGo->activeSelf());

  const size_t slimes = Slimes().size();
  // Tapping destroys the egg, and this reference turns false when that happens. The raw pointer
  // cannot tell and must not be used after the press.
  const engine::Ref<game::SlimeEgg> tapped(egg);
  Press(egg);
  run->Step();
  EXPECT_EQ(Slimes().size(), slimes + 1);
  EXPECT_EQ(Slimes().back()->mergeLevel, 2);
  EXPECT_FALSE(Slimes().back()->CanMerge) << "walking out along the nest's path";
  EXPECT_FALSE(tapped);
  EXPECT_TRUE(Nest(1)->IsNestEmpty());
  EXPECT_TRUE(Stored().hatchingEggDatas.empty());
  EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish("Process_FinishCollectEgg"));
  ExpectRecordMatchesFarm();
}

TEST_F(SlimeEggTest, AnEggDueWhileTheGameWasClosedHatchesAtTheFirstRefresh) {
  TopLevel(4);
  game::DateUtils::InitDate();
  StoreEggs({{3, 5, In(1800)}});
  // The egg is stored in nest 3, so three nests have to be owned before the farm opens.
  game.store().SetInt("MergeNestCount", 3);
  // An hour passes before the farm opens, so the egg due after 1800 seconds is already half an
  // hour late when it is first seen.
  game.device().AdvanceSeconds(3600);
  Open();
  ASSERT_TRUE(Nest(3)->hatchingEgg);
  EXPECT_TRUE(Nest(3)->hatchingEgg->IsHatched);
}

TEST_F(SlimeEggTest, ASpeedUpTakesUpToHalfAnHourOffAndIsRecorded) {
  // 7200 less the full 1800 leaves 5400 seconds, shown as 1:30:00. With only 1000 left the whole
  // rest is taken and the egg hatches, which the null text stands for.
  const std::pair<double, const char*> cases[] = {{1000, nullptr}, {7200, "1:30:00"}};
  for (const auto& [left, shows] : cases) {
    SCOPED_TRACE(left);
    // The previous round stored FreeSpeedUpTime, which would withhold the free offer from this
    // one.
    game.store().DeleteAll();
    game::SlimeEgg* egg = OpenPopUp(OpenWithEgg(left));
    ASSERT_TRUE(egg);
    ASSERT_TRUE(Shown(egg->freeSpeedUpRightBtn)) << "the first one is free";
    Click(egg->freeSpeedUpRightBtn);
    EXPECT_TRUE(egg->isSpeedUpAniRefreshing);
    run->StepSeconds(0.3);
    EXPECT_FALSE(egg->isSpeedUpAniRefreshing);
    if (shows) {
      EXPECT_EQ(Countdown(egg), shows);
      EXPECT_NEAR(StoredLeft(), left - 1800, 1);
    } else {
      EXPECT_TRUE(egg->IsHatched) << "x = 1000";
      // The moment is moved to the present and no further: taking the full 1800 from 1000 would
      // have left -800.
      EXPECT_NEAR(StoredLeft(), 0, 1);
    }
    EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish("Process_FinishFastHatch"));
    EXPECT_TRUE(game.store().HasKey("FreeSpeedUpTime"));
  }
}

TEST_F(SlimeEggTest, TheFreeSpeedUpComesBackAfterTenMinutesAndCardsOrAnAdvertisementStandInMeanwhile) {
  game::SlimeEgg* egg = OpenPopUp(OpenWithEgg(20000));
  Click(egg->freeSpeedUpRightBtn);
  run->StepSeconds(0.4);
  // A second free press at once (a stale button) does nothing.
  egg->OnFreeSpeedUpClick();
  run->StepSeconds(0.4);
  EXPECT_NEAR(StoredLeft(), 20000 - 1800, 1);

  // The delays add up, so the order of the rows matters: 599 seconds after the free speed-up it is
  // still withheld, and one more completes the ten minutes. With the price at 21, 20 cards lead to
  // the advertisement and 21 to the card offer.
  struct Case {
    int cards;
    double later;
    bool free, card, ad;
  } cases[] = {{20, 0, false, false, true}, {21, 0, false, true, false}, {0, 599, false, false, true}, {0, 1, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cards << " cards, " << c.later << " s later");
    game::GameData::Instance().SetResourceByType(R::Card, c.cards);
    game.device().AdvanceSeconds(c.later);
    // The pop-up is closed and opened again so that its offer is chosen from the new card count
    // and time.
    Press(Vec3(0, 0, 0));  // a press on the farm closes the pop-up
    run->StepSeconds(0.6);
    ASSERT_FALSE(egg->isOpenPop);
    OpenPopUp(egg);
    EXPECT_EQ(Shown(egg->freeSpeedUpRightBtn), c.free);
    EXPECT_EQ(Shown(egg->cardSpeedUpRightBtn), c.card);
    EXPECT_EQ(Shown(egg->speedUpRightBtn), c.ad);
    EXPECT_FALSE(Shown(egg->hiddenRightBtn));
    EXPECT_EQ(egg->cardPriceRightText->text, "21");
  }
}

TEST_F(SlimeEggTest, CardsPayOnlyWhenTheyCoverThePriceAndAStaleButtonDoesNothing) {
  game::SlimeEgg* egg = OpenWithEgg(20000);
  // Marks the free speed-up as just used, which leaves the card offer to appear.
  game::DateUtils::SaveTimeNow("FreeSpeedUpTime");
  game::GameData::Instance().SetResourceByType(R::Card, 21);
  OpenPopUp(egg);
  ASSERT_TRUE(Shown(egg->cardSpeedUpRightBtn));
  game::GameData::Instance().SetResourceByType(R::Card, 20);  // spent elsewhere meanwhile
  Click(egg->cardSpeedUpRightBtn);
  run->StepSeconds(0.4);
  EXPECT_NEAR(StoredLeft(), 20000, 1);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Card), 20);

  // The same button, never reopened, works as soon as the cards suffice, so the balance is read at
  // the click. 42 cards less the price of 21 leave 21.
  game::GameData::Instance().SetResourceByType(R::Card, 42);
  Click(egg->cardSpeedUpRightBtn);
  run->StepSeconds(0.4);
  EXPECT_NEAR(StoredLeft(), 20000 - 1800, 1);
  EXPECT_EQ(game::GameData::Instance().GetResourceByType(R::Card), 21);
}

TEST_F(SlimeEggTest, OnlyACompletedAdvertisementSpeedsUpAnEggStillCountingOnTheFarm) {
  struct Case {
    const char* what;
    // Runs between the click that asks for the advertisement and the callbacks that report its
    // end, the span in which the egg may hatch or vanish.
    std::function<void()> meanwhile;
    bool watched;
    double left;  // -1: no egg any more
  } cases[] = {
      {"cancelled", [] {}, false, 20000},
      {"watched", [] {}, true, 20000 - 1800},
      {"hatched meanwhile", [this] { game.device().AdvanceSeconds(20001); run->StepSeconds(1.1); }, true, -2},
      {"swapped meanwhile", [this] { Nest(1)->ClearNest(); run->Step(); }, true, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.store().DeleteAll();
    game::SlimeEgg* egg = OpenWithEgg(20000);
    // With the free offer used up and no cards given, an available advertisement is what remains
    // to be offered.
    game::DateUtils::SaveTimeNow("FreeSpeedUpTime");
    game.backend()->SetResult("IsIncentivizedAdAvailableForTag", true);
    OpenPopUp(egg);
    ASSERT_TRUE(Shown(egg->speedUpRightBtn));
    Click(egg->speedUpRightBtn);
    // Taken before anything happens meanwhile, so that a later change of the stored moment shows
    // up.
    const int64_t before = Stored().hatchingEggDatas[0].bornDateTime;
    c.meanwhile();
    Advertisement(c.watched);
    run->StepSeconds(0.4);
    // A negative value selects the other check, on the stored moment itself. The time left would
    // not do there, since it shrinks by 20001 seconds in the hatched case even when the record is
    // untouched.
    if (c.left >= 0) EXPECT_NEAR(StoredLeft(), c.left, 1);
    else EXPECT_EQ(Stored().hatchingEggDatas.at(0).bornDateTime, before) << "nothing moved";
  }
  // Left before the advertisement ends: nothing reaches the farm that is gone.
  game.store().DeleteAll();
  game::SlimeEgg* egg = OpenWithEgg(20000);
  game::DateUtils::SaveTimeNow("FreeSpeedUpTime");
  game.backend()->SetResult("IsIncentivizedAdAvailableForTag", true);
  OpenPopUp(egg);
  Click(egg->speedUpRightBtn);
  const auto backend = game.backend();
  // Removes the farm and its egg while the advertisement is still pending, so the callbacks below
  // arrive with nobody left to speed up. The record must keep its full 20000 seconds.
  run->LoadScene("Elsewhere", [](engine::World&, engine::Scene&) {});
  run->Step();
  backend->SendCallback("callback_didShowAdWithTag", "EggSpeedUp");
  backend->SendCallback("callback_didCompleteAdWithTag", "EggSpeedUp");
  backend->SendCallback("callback_didHideAdWithTag", "EggSpeedUp");
  run->StepSeconds(0.4);
  EXPECT_NEAR(engine::DateTime::DiffSeconds(Now(), Stored().hatchingEggDatas[0].bornDateTime), 20000, 1);
}

TEST_F(SlimeEggTest, ThePopUpOpensOppositeTheEggAndClosesOnALaterPressOffTheInterfaceOrOnHatching) {
  // An egg right of the middle opens the left pop-up. Exactly 0 belongs to the other side and
  // opens the right one.
  for (const float x : {0.1f, 0.f}) {
    SCOPED_TRACE(x);
    game.store().DeleteAll();
    game::SlimeEgg* egg = OpenWithEgg(20000);
    egg->transform().SetPosition(Vec3(x, 0, egg->transform().position().z));
    OpenPopUp(egg);
    EXPECT_EQ(egg->speedUpLeftPopGo->activeSelf(), x > 0);
    EXPECT_EQ(egg->speedUpRightPopGo->activeSelf(), x <= 0);
    engine::SceneObject* open = x > 0 ? egg->speedUpLeftPopGo.Get() : egg->speedUpRightPopGo.Get();
    EXPECT_NEAR(open->transform().localScale().x, 1.5f, 1e-3f);
  }
  // Carries on with the egg of the last round, which stood at 0, so the panel clicked below is
  // that of the right pop-up.
  game::SlimeEgg* egg = Nest(1)->hatchingEgg.Get();
  // The opening press itself and a press on the pop-up keep it.
  EXPECT_TRUE(egg->isOpenPop);
  Click(*world().Find("MergeControl/EggRoot/nest1/Place/Egg2/PopRight/Panel"));
  EXPECT_TRUE(egg->isOpenPop);
  // A press on the bare farm clears isOpenPop at once, while the pop-up itself needs the following
  // 0.6 seconds to shrink to nothing.
  Press(Vec3(-2, 0, 2));
  EXPECT_FALSE(egg->isOpenPop);
  run->StepSeconds(0.6);
  EXPECT_NEAR(egg->speedUpRightPopGo->transform().localScale().x, 0, 1e-3f);

  OpenPopUp(egg);
  // Goes past the hatching moment with the pop-up open: hatching has to close it without any
  // press.
  game.device().AdvanceSeconds(20001);
  run->StepSeconds(1.1);
  EXPECT_TRUE(egg->IsHatched);
  EXPECT_FALSE(egg->isOpenPop);
}

// Hatch moments stay where they were laid: a device clock moved between runs changes nothing,
// an offline reboot (the trusted clock fixed from an old boot) shows a longer wait and leaves
// the record alone, and the network coming back brings the true time and the moment with it.
TEST_F(SlimeEggTest, HatchMomentsHoldAcrossDeviceClockChangesOfflineRebootsAndTheNetworkComingBack) {
  TopLevel(4);
  game.store().SetInt("Process_FinishCollectEgg", 1);
  // A network reading of an earlier run fixed the boot moment.
  game.store().SetString("StartupTime", engine::DateTime::FormatStamp(game::DateUtils::GetSystemStartupTime()));
  game::DateUtils::InitDate();
  StoreEggs({{1, 2, In(3600)}});
  // Kept in raw ticks, so that even the smallest rewriting of the record would be noticed later.
  const int64_t moment = Stored().hatchingEggDatas.at(0).bornDateTime;
  const int64_t wall = game.device().UtcNowTicks();
  for (const int days : {1, -1}) {
    SCOPED_TRACE(days);
    // Counted from the saved wall time, so the second round lies one day before it and not back at
    // the start. Only the wall clock moves, and the countdown must still show the full hour.
    game.device().SetUtcNow(wall + days * engine::DateTime::kTicksPerDay);
    Open();
    EXPECT_EQ(Countdown(Nest(1)->hatchingEgg.Get()), "1:00:00");
    Leave();
  }
  game.device().SetUtcNow(wall);

  // Ten minutes later the phone restarts without a network: one minute of uptime.
  game.device().AdvanceSeconds(600);
  // Uptime starts over while the stored boot moment stays, so the trusted clock falls back behind
  // the time at which the egg was laid. More than the original 3600 seconds then seem to remain,
  // although ten minutes have really passed.
  game.device().SetUptime(60'000);
  Open();
  game::SlimeEgg* egg = Nest(1)->hatchingEgg.Get();
  EXPECT_GT(egg->leftHatchingTime, 3600) << "a longer wait, never a shorter one";
  EXPECT_FALSE(egg->IsFreeSpeedUpDue() && game.store().HasKey("FreeSpeedUpTime"));
  Leave();
  // A visit under the wrong time may show a wrong countdown but must not write it back, or the
  // true moment would be lost.
  EXPECT_EQ(Stored().hatchingEggDatas.at(0).bornDateTime, moment) << "the record is left alone";

  // The network is back: the true time, 50 minutes before the moment.
  game.device().SetInternetReachable(true);
  game.transport().SetResolve(game::DateUtils::TimeServer(false), "192.0.2.10");
  const uint32_t ntp = static_cast<uint32_t>((game.device().UtcNowTicks() - engine::DateTime::kNtpEpochTicks) / engine::DateTime::kTicksPerSecond);
  std::vector<uint8_t> reply(48, 0);
  reply[0] = 0x1C;
  // Writes the seconds into bytes 40 to 43, where an NTP reply carries its transmit time, the most
  // significant byte first: shifts of 24, 16, 8 and 0.
  for (int i = 0; i < 4; ++i) reply[40 + i] = static_cast<uint8_t>(ntp >> (24 - 8 * i));
  game.transport().QueueReply(reply);
  Open();
  ASSERT_TRUE(game::DateUtils::IsNetworkTime);
  egg = Nest(1)->hatchingEgg.Get();
  // The moment lay 3600 seconds ahead and 600 have passed, which leaves 3000 seconds, or 50
  // minutes. Advancing by exactly that amount then hatches the egg.
  EXPECT_EQ(Countdown(egg), "0:50:00");
  game.device().AdvanceSeconds(3000);
  run->StepSeconds(1.1);
  EXPECT_TRUE(egg->IsHatched) << "at its moment";
}

}  // namespace
}  // namespace farm_test
