/*
 * Drives the advertisement manager against a recording bridge backend and checks what it leaves
 * behind: the stored reward counters, the analytics texts, the tips and the answer given to the
 * caller. A rewarded request first asks the backend whether an advertisement is available; the
 * test then plays the provider by sending show, complete, fail and hide callbacks, and reads the
 * results after the advertisement has closed. The fixture sets the play stamps to constants and
 * counts resource updates, so the cases can compare exact event texts and exact numbers of
 * notifications.
 */
#include "tests/support/BridgeFixture.h"

#include "game/framework/ads/AdManager.h"
#include "game/framework/analytics/Analytics.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/ads/IJoystickTouch.h"
#include "game/framework/core/TipSink.h"

#include <string>
#include <vector>

using namespace game;
using bridge_test::BridgeFixture;

namespace {

class Ads : public BridgeFixture {
 protected:
  int resourceUpdates = 0;
  engine::SceneObject* listener = nullptr;

  void SetUp() override {
    BridgeFixture::SetUp();
    CreateApp();
    // Installed after CreateApp so that these constants are the last ones set. The event texts
    // expected below therefore end in time,120,day,3.
    Analytics::SetPlayStamps([] { return 120; }, [] { return 3; });
    listener = world().CreateObject("Listener");
    EventManager::StartListening(EventNames::EVENT_RESOURCE_UPDATE, Callback<>(listener, [this] { ++resourceUpdates; }));
  }
  AdManager& ads() { return *AdManager::Instance(); }
  // (event, pair text) of every analytics call through the bridge.
  std::vector<std::pair<std::string, std::string>> Events() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& c : backend->CallsOf("AnalyticsCustom"))
      out.emplace_back(std::get<std::string>(c.args[0]), std::get<std::string>(c.args[1]));
    return out;
  }
};

enum class Outcome { Complete, Cancel, HideOnly };

// One ending of a rewarded advertisement and the traces it leaves. When called is false the
// caller's callback does not run at all; it is not run with false.
struct RewardCase {
  const char* name;
  Outcome outcome;
  bool called;
  int rewardAdCount;
  std::vector<std::pair<std::string, std::string>> events;
  int resourceUpdates;
};

class AdOutcome : public Ads, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdOutcome, CountersEventsAndTheCallersAnswer) {
  const RewardCase& c = GetParam();
  std::vector<bool> answers;
  ads().ShowIncentivizedAd("reborn", [&](bool v) { answers.push_back(v); }, {{"stageNo", "12"}});
  // The playing flag is already up when the request returns, before a show callback has come.
  EXPECT_TRUE(ads().IsPlayingAd());
  EXPECT_EQ(backend->CountOf("IsIncentivizedAdAvailableForTag"), 1);
  Answer("callback_didShowAdWithTag", "reborn");
  if (c.outcome == Outcome::Complete) Answer("callback_didCompleteAdWithTag", "reborn");
  if (c.outcome == Outcome::Cancel) Answer("callback_didFailToCompleteAdWithTag", "reborn");
  Answer("callback_didHideAdWithTag", "reborn");
  // A hide without a completion or failure does not settle the request: the bridge waits two
  // seconds of game time for a late reward. Stepping 2.5 seconds goes past that wait, so the
  // HideOnly row has its outcome too.
  tw->StepSeconds(2.5);
  EXPECT_FALSE(ads().IsPlayingAd());
  EXPECT_EQ(answers, c.called ? std::vector<bool>{true} : std::vector<bool>{});
  EXPECT_EQ(ads().GetRewardAdCount(), c.rewardAdCount);
  // The stored value shows that the counter was saved and not just kept in memory. Nothing is
  // spent in this test, so the unused count equals the completed one.
  EXPECT_EQ(store->GetInt(AdManager::kRewardAdCountKey), c.rewardAdCount);
  EXPECT_EQ(ads().GetUnusedRewardAdCount(), c.rewardAdCount);
  EXPECT_EQ(Events(), c.events);
  EXPECT_EQ(resourceUpdates, c.resourceUpdates);
  EXPECT_EQ(TipSink::ResTips().size(), static_cast<size_t>(c.resourceUpdates));
  EXPECT_TRUE(TipSink::FlyTips().empty());
}

// In the completed row adKey and adCount come first, then the caller's stageNo pair, then the
// stamps; adCount is the total after the increment, so 0 has become 1. A close without an answer
// is reported with the reason cancel, the same as an explicit failure.
INSTANTIATE_TEST_SUITE_P(
    AdManager, AdOutcome,
    ::testing::Values(
        RewardCase{"AvailableAndCompleted", Outcome::Complete, true, 1,
                   {{"Reward", "adKey,reborn,adCount,1,stageNo,12,time,120,day,3"}}, 1},
        RewardCase{"AvailableAndCancelled", Outcome::Cancel, false, 0,
                   {{"RewardFail", "action,fail,reason,cancel,time,120,day,3"}}, 0},
        RewardCase{"AvailableClosedWithoutAnswer", Outcome::HideOnly, false, 0,
                   {{"RewardFail", "action,fail,reason,cancel,time,120,day,3"}}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, NotReadyTwiceWithinTwoSecondsShowsOneTipAndOneFailure) {
  (*tw)->resources().RemoveText("Tables/StringTemplate");  // the text the game ships
  backend->SetResult("IsIncentivizedAdAvailableForTag", false);
  device.SetInternetReachable(true);
  int called = 0;
  ads().ShowIncentivizedAd("EggSpeedUp", [&](bool) { ++called; });
  tw->StepSeconds(1);
  // One second after the first refusal this call adds neither a tip nor an event. The third call
  // comes at 2.5 seconds, past the two-second window, and is reported again with the network state
  // of that moment.
  ads().ShowIncentivizedAd("EggSpeedUp", [&](bool) { ++called; });
  EXPECT_EQ(TipSink::FlyTips(), std::vector<std::string>{"No video is ready, try again later"});
  EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{
                          {"RewardFail", "action,fail,reason,notready,network,ReachableViaLocalAreaNetwork,time,120,day,3"}}));
  tw->StepSeconds(1.5);
  device.SetInternetReachable(false);
  ads().ShowIncentivizedAd("EggSpeedUp", [&](bool) { ++called; });
  EXPECT_EQ(TipSink::FlyTips().size(), 2u);
  EXPECT_EQ(Events().back().second, "action,fail,reason,notready,network,NotReachable,time,120,day,3");
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(ads().IsPlayingAd());
  EXPECT_EQ(backend->CountOf("ShowIncentivizedAdForTag"), 0);
}

struct SpendCase {
  int completed, spent, use;
  bool ok;
  int unusedAfter;
};

class Spend : public Ads, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(Spend, NeverBelowZero) {
  const SpendCase& c = GetParam();
  store->SetInt(AdManager::kRewardAdCountKey, c.completed);
  store->SetInt(AdManager::kUseRewardAdCountKey, c.spent);
  EXPECT_EQ(ads().UseRewardAdCount(c.use), c.ok);
  EXPECT_EQ(ads().GetUnusedRewardAdCount(), c.unusedAfter);
  // The Reward resource is the same difference, completed minus spent, seen through the save data.
  EXPECT_EQ(GameData::Instance().GetResourceByType(GameConstant::ResType::Reward), c.unusedAfter);
  EXPECT_EQ(store->GetInt(AdManager::kUseRewardAdCountKey), c.ok ? c.spent + c.use : c.spent);
  EXPECT_EQ(resourceUpdates, c.ok ? 1 : 0);
}

// An amount is spent whole or not at all: 5 completed and 3 spent leave 2, so using 3 fails and
// changes nothing, while 6 and 3 leave exactly 3 and succeed. Using 0 succeeds and still announces
// one resource update. A negative amount is refused, because adding -2 to the spent count of 1
// would raise the unused count from 3 to 5.
INSTANTIATE_TEST_SUITE_P(AdManager, Spend,
                         ::testing::Values(SpendCase{5, 3, 3, false, 2}, SpendCase{6, 3, 3, true, 0},
                                           SpendCase{0, 0, 0, true, 0}, SpendCase{4, 1, 4, false, 3},
                                           SpendCase{4, 1, -2, false, 3}));

TEST_F(Ads, BulkCountIsOneWriteOneEventOneTip) {
  EXPECT_EQ(ads().AddRewardAdCount(1000), 1000);
  EXPECT_EQ(resourceUpdates, 1);
  ASSERT_EQ(TipSink::ResTips().size(), 1u);
  EXPECT_EQ(TipSink::ResTips()[0], std::make_pair(GameConstant::ResType::Reward, 1000));
  EXPECT_EQ(store->GetInt(AdManager::kRewardAdCountKey), 1000);
}

// A joystick of the scene that is loaded now, looked up at each interstitial.
class FakeJoystick : public engine::Component, public IJoystickTouch {
 public:
  int cancels = 0;
  void CancelTouch() override { ++cancels; }
};

TEST_F(Ads, InterstitialCancelsTheJoystickOfTheCurrentSceneAndCountsItsShows) {
  // The manager is fetched while this first joystick exists. The joystick is then destroyed, so a
  // pointer kept from that time would dangle and its replacement would get no cancel.
  auto* first = world().CreateObject("Joystick")->AddComponent<FakeJoystick>();
  (void)AdManager::Instance();
  world().Destroy(&first->object());
  tw->Step();
  auto* second = world().CreateObject("Joystick")->AddComponent<FakeJoystick>();
  ads().ShowInterstitialAd();
  EXPECT_EQ(second->cancels, 1);
  EXPECT_TRUE(ads().IsPlayingAd());
  // The touch is cancelled at the show and once more at the hide, which makes two.
  Answer("callback_didHideAdWithTag", "Inter");
  EXPECT_FALSE(ads().IsPlayingAd());
  EXPECT_EQ(second->cancels, 2);
  EXPECT_EQ(backend->CountOf("ShowBanner"), 1) << "the banner comes back at the bottom";
  EXPECT_EQ(Events(), (std::vector<std::pair<std::string, std::string>>{{"interstitial", "adCount,1,time,120,day,3"}}));
  // Nothing in this test makes the device reachable, hence NotReachable in the failure text.
  backend->SetResult("IsInterstitialAdAvailableForTag", false);
  ads().ShowInterstitialAd();
  EXPECT_EQ(Events().back(), std::make_pair(std::string("interstitialFail"), std::string("network,NotReachable,time,120,day,3")));
}

TEST_F(Ads, BannerShowsWithoutTheRemoteSwitchButNotWhenAdsAreDisabled) {
  ads().ShowBanner();
  // The remote banner switch is off by default, yet the first call went through. With ads disabled
  // the second call stops before the backend, so one ShowBanner call is recorded.
  app->SetAdsDisable(true);
  ads().ShowBanner();
  auto calls = backend->CallsOf("ShowBanner");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::get<bool>(calls[0].args[0]), false);
  ads().HideBanner();
  EXPECT_EQ(backend->CountOf("HideBanner"), 1);
}

}  // namespace
