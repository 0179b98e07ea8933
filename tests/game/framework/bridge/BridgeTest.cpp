/*
 * Tests the application object as the link between the game and the platform backend: game calls
 * go out as recorded backend calls, and provider answers come back as named callbacks. A rewarded
 * request adds listeners for completion, failure and hide, and the order of those answers decides
 * when its single result is delivered. A show callback freezes the game and silences the sound,
 * and the hide restores them. Other cases cover the advertisement switches, notification
 * schedules, channel names, the vibration switch and sharing, each with a backend prepared
 * beforehand and its call list read afterwards.
 */
#include "tests/support/BridgeFixture.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/AppPaths.h"
#include "game/framework/core/QuindleUtils.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

using namespace game;
using bridge_test::BridgeFixture;

namespace {

class Bridge : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    CreateApp();
  }
};

// --- rewarded advertisement orderings -------------------------------------------------------------

enum class Op { Request, Show, Hide, Complete, Fail, Wait, Resume };
struct Step {
  Op op;
  double seconds = 0;
};
struct Result {
  int request;
  bool value;
  double afterHide;  // real seconds after the last hide
};
struct OrderCase {
  const char* name;
  float scaleBefore;
  std::vector<Step> steps;
  std::vector<std::pair<int, bool>> expected;  // (request index, value)
  // Empty when the moment is not to be checked. It is measured in real seconds, because game time
  // stands still in the paused rows.
  std::optional<double> afterHide;             // when the last result came, after the last hide
  float scaleAfter;
};

class RewardedOrder : public Bridge, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(RewardedOrder, DeliversOneResultAfterTheAdvertisementClosed) {
  const OrderCase& c = GetParam();
  // Set before the first request, so that the show callback finds this scale and saves it for the
  // hide.
  QuindleUtils::TimeScale(c.scaleBefore);
  std::vector<Result> results;
  int requests = 0;
  double lastHide = 0;
  auto now = [&] { return world().time().realtimeSinceStartup(); };
  for (const Step& s : c.steps) {
    switch (s.op) {
      case Op::Request: {
        int index = requests++;
        // The index is captured by value, since requests goes on counting. The tag is the same for
        // all requests, so the index alone tells which callback was answered.
        app->ShowIncentivizedAdForTag("reborn", [&, index](bool v) { results.push_back({index, v, now() - lastHide}); });
        break;
      }
      case Op::Show: Answer("callback_didShowAdWithTag", "reborn"); break;
      case Op::Hide:
        // Taken before the callback is sent: when the reward came first, the result is delivered
        // during the hide itself and would otherwise be measured against an older hide.
        lastHide = now();
        Answer("callback_didHideAdWithTag", "reborn");
        break;
      case Op::Complete: Answer("callback_didCompleteAdWithTag", "reborn"); break;
      case Op::Fail: Answer("callback_didFailToCompleteAdWithTag", "reborn"); break;
      case Op::Wait: tw->StepSeconds(s.seconds); break;
      case Op::Resume: QuindleUtils::ResetTimeScale(); break;
    }
  }
  // Three seconds are longer than the two-second wait for a late reward. Both a pending timeout
  // and a wrongly repeated result would show up here.
  tw->StepSeconds(3);  // nothing more arrives later
  // Stops the test on a wrong count, because the loop below indexes both lists by the same
  // position.
  ASSERT_EQ(results.size(), c.expected.size());
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].request, c.expected[i].first) << i;
    EXPECT_EQ(results[i].value, c.expected[i].second) << i;
  }
  if (c.afterHide) {
    // Allows for two and a half frames at 60 a second, about 0.04 seconds, since results arrive on
    // frame boundaries.
    EXPECT_NEAR(results.back().afterHide, *c.afterHide, 2.5 / 60);
  }
  EXPECT_FLOAT_EQ(world().time().timeScale(), c.scaleAfter);
  EXPECT_FALSE(app->IsIncentivizedFinishPending());
  // The three listeners are gone once the result is out.
  EXPECT_TRUE(app->onDidHideAd.IsEmpty());
  EXPECT_TRUE(app->onDidCompleteAdRewards.IsEmpty());
  EXPECT_TRUE(app->onDidCompleteAdRewardsFailed.IsEmpty());
  // A second request is sent on to the backend even while the first is pending; it is not held
  // back or merged.
  EXPECT_EQ(backend->CountOf("ShowIncentivizedAdForTag"), requests);
}

const Step kReq{Op::Request}, kShow{Op::Show}, kHide{Op::Hide}, kDone{Op::Complete}, kFail{Op::Fail}, kResume{Op::Resume};
Step Wait(double s) { return {Op::Wait, s}; }

// With a hide and nothing else, false comes after 2 seconds of game time.
// PausedHideOnlyWaitsForTheResume spends 5 real seconds at scale 0, then those 2, giving 7. A
// second request drops the first one's callback unanswered, so just index 1 appears. In
// PausedSecondRequestReplacesTheFirst the 3 seconds before it do not time the first request out,
// because no game time passes.
INSTANTIATE_TEST_SUITE_P(
    Bridge, RewardedOrder,
    ::testing::Values(
        OrderCase{"RewardBeforeHide", 1, {kReq, kShow, Wait(1), kDone, kHide}, {{0, true}}, 0.0, 1},
        OrderCase{"HideThenRewardWithinTheWait", 1, {kReq, kShow, kHide, Wait(0.5), kDone}, {{0, true}}, 0.5, 1},
        OrderCase{"HideOnly", 1, {kReq, kShow, kHide}, {{0, false}}, 2.0, 1},
        OrderCase{"FailureBeforeHide", 1, {kReq, kShow, kFail, kHide}, {{0, false}}, 0.0, 1},
        OrderCase{"SecondRequestWhileFirstPending", 1,
                  {kReq, kShow, kHide, Wait(0.5), kReq, kShow, kDone, kHide}, {{1, true}}, 0.0, 1},
        // Paused at time scale 0 before the request: the hide restores 0, so the wait for the
        // reward (game time) stands still until the game resumes.
        OrderCase{"PausedRewardBeforeHide", 0, {kReq, kShow, kDone, kHide}, {{0, true}}, 0.0, 0},
        OrderCase{"PausedHideThenReward", 0, {kReq, kShow, kHide, Wait(0.5), kDone}, {{0, true}}, 0.5, 0},
        OrderCase{"PausedHideOnlyWaitsForTheResume", 0, {kReq, kShow, kHide, Wait(5), kResume}, {{0, false}}, 7.0, 1},
        OrderCase{"PausedFailureBeforeHide", 0, {kReq, kShow, kFail, kHide}, {{0, false}}, 0.0, 0},
        OrderCase{"PausedSecondRequestReplacesTheFirst", 0,
                  {kReq, kShow, kHide, Wait(3), kReq, kShow, kDone, kHide}, {{1, true}}, 0.0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the pause while an advertisement is on screen -----------------------------------------------

struct PauseCase {
  const char* name;
  float before;
  // A scale set while the advertisement is on screen. It replaces the saved scale and takes effect
  // at the hide; empty means that nothing is requested.
  std::optional<float> requestedDuringAd;  // through QuindleUtils::TimeScale
  float afterHide;
  float fixedAfterHide;
};

class AdPause : public Bridge, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(AdPause, GameStaysPausedBehindTheAdAndHideRestoresTheLatestRequest) {
  const PauseCase& c = GetParam();
  QuindleUtils::TimeScale(c.before);
  auto& audio = world().Service<engine::AudioSystem>();
  // The result is of no interest here, but the request is needed to follow the real path of a
  // rewarded advertisement.
  app->ShowIncentivizedAdForTag("HpRecovery", [](bool) {});
  Answer("callback_didShowAdWithTag", "HpRecovery");
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 0);
  if (c.requestedDuringAd) QuindleUtils::TimeScale(*c.requestedDuringAd);
  // Runs frames after the request, so that a scale applied late by an update would be noticed as
  // well.
  tw->Step(3);
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0) << "the game ran behind the advertisement";
  // The scale waiting to be restored is already the latest one requested, although the running
  // scale is 0.
  EXPECT_FLOAT_EQ(app->saveTimeScale(), c.afterHide);
  // The completion comes before the hide, so the result is settled at once and no wait for a late
  // reward is left over.
  Answer("callback_didCompleteAdWithTag", "HpRecovery");
  Answer("callback_didHideAdWithTag", "HpRecovery");
  EXPECT_FLOAT_EQ(world().time().timeScale(), c.afterHide);
  EXPECT_FLOAT_EQ(world().time().fixedDeltaTime(), c.fixedAfterHide);
  EXPECT_FLOAT_EQ(audio.masterVolume(), 1);
  // Once the advertisement is gone, requests apply at once again.
  QuindleUtils::TimeScale(0.5f);
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0.5f);
}

// SlowMotionResetBehindTheAd starts at 0.2 and asks for 1 behind the advertisement, so the hide
// gives 1 and not the older 0.2. The fixed step is 0.02 times the restored scale: 0.3 gives 0.006.
// A game that was paused before stays paused after.
INSTANTIATE_TEST_SUITE_P(Bridge, AdPause,
                         ::testing::Values(PauseCase{"Running", 1, std::nullopt, 1, 0.02f},
                                           PauseCase{"SlowMotionKept", 0.2f, std::nullopt, 0.2f, 0.004f},
                                           PauseCase{"SlowMotionResetBehindTheAd", 0.2f, 1.f, 1, 0.02f},
                                           PauseCase{"SlowMotionStartedBehindTheAd", 1, 0.3f, 0.3f, 0.006f},
                                           PauseCase{"PausedBefore", 0, std::nullopt, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first show saves 0.5 and sets the scale to 0. If the second show saved the scale again it
// would save that 0, and the game would stay frozen after the hide.
TEST_F(Bridge, SecondShowBeforeTheHideKeepsTheScaleOfTheFirst) {
  QuindleUtils::TimeScale(0.5f);
  Answer("callback_didShowAdWithTag", "a");
  Answer("callback_didShowAdWithTag", "a");
  Answer("callback_didHideAdWithTag", "a");
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0.5f);
}

// --- guards --------------------------------------------------------------------------------------

struct GuardCase {
  bool adsDisable;
  bool remoteAds;   // "CanAdsByRemote"
  bool remoteBanner;  // "EnableBanner"
};

// Derives from BridgeFixture directly, because Bridge creates the application in SetUp and the
// remote values have to be in the backend before that.
class Guards : public BridgeFixture, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(Guards, AdsDisableAndRemoteSwitches) {
  const GuardCase& c = GetParam();
  // One switch is given in lower case and the other capitalized; both spellings must be
  // understood.
  backend->SetResult("GetRemoteValueString", "CanAdsByRemote", c.remoteAds ? "true" : "false");
  backend->SetResult("GetRemoteValueString", "EnableBanner", c.remoteBanner ? "True" : "False");
  CreateApp();
  app->SetAdsDisable(c.adsDisable);
  // The condition shared by banners and interstitials. ShowBanner asks for the remote banner
  // switch on top of it, ShowBannerNoRemote does not.
  const bool allowed = !c.adsDisable && c.remoteAds;
  EXPECT_EQ(app->CanAdsByRemote, c.remoteAds);
  EXPECT_EQ(app->CanShowBannerRemote, c.remoteBanner);

  app->ShowBanner(false);
  EXPECT_EQ(backend->CountOf("ShowBanner"), allowed && c.remoteBanner ? 1 : 0) << "ShowBanner";
  // Empties the call list so that the next count belongs to ShowBannerNoRemote alone.
  backend->ClearCalls();
  app->ShowBannerNoRemote(false);
  EXPECT_EQ(backend->CountOf("ShowBanner"), allowed ? 1 : 0) << "ShowBannerNoRemote";

  EXPECT_EQ(app->IsInterstitialAdAvailable(), allowed);
  int completed = 0;
  app->ShowInterstitialAd([&] { ++completed; });
  EXPECT_EQ(backend->CountOf("ShowInterstitialAdForTag"), allowed ? 1 : 0);
  EXPECT_EQ(completed, allowed ? 0 : 1) << "a refused interstitial completes at once";
  // For a shown interstitial this hide runs the completion. For a refused one the completion has
  // already run, and the hide must not run it a second time.
  Answer("callback_didHideAdWithTag", "Interstitial");
  EXPECT_EQ(completed, 1);

  // The ads-disabled flag does not stop rewarded advertisements.
  EXPECT_EQ(app->IsIncentivizedAdAvailableForTag("reborn"), c.remoteAds);
}

// The eight combinations of the three flags. Just the first two, with ads on and the remote switch
// on, let banners or interstitials through.
INSTANTIATE_TEST_SUITE_P(Bridge, Guards,
                         ::testing::Values(GuardCase{false, true, true}, GuardCase{false, true, false},
                                           GuardCase{false, false, true}, GuardCase{false, false, false},
                                           GuardCase{true, true, true}, GuardCase{true, true, false},
                                           GuardCase{true, false, true}, GuardCase{true, false, false}),
                         [](const auto& info) {
                           const GuardCase& c = info.param;
                           return std::string(c.adsDisable ? "AdsDisabled" : "AdsOn") + (c.remoteAds ? "_RemoteAds" : "_NoRemoteAds") +
                                  (c.remoteBanner ? "_RemoteBanner" : "_NoRemoteBanner");
                         });

// Nothing sets a remote value here: advertisements are then allowed and the banner is not.
TEST_F(Bridge, RemoteSwitchesHaveTheirDefaultsWhenNothingIsFetched) {
  EXPECT_TRUE(app->CanAdsByRemote);
  EXPECT_FALSE(app->CanShowBannerRemote);
  EXPECT_TRUE(app->isInitFinish);
  EXPECT_EQ(app->object().name(), "__zpapplication__");
}

TEST_F(Bridge, DisableAdsStoresTheFlagAndHidesTheBanner) {
  app->DisableAds();
  EXPECT_TRUE(app->AdsDisable());
  EXPECT_EQ(store->GetInt("[AdsDisable]"), 1);
  EXPECT_EQ(backend->CountOf("HideBanner"), 1);
}

// --- local notifications -------------------------------------------------------------------------

struct ScheduleCase {
  const char* name;
  int hour, minute, millisecond;
  // Delay of each notice from now, in the order in which they are scheduled and not sorted by
  // time.
  std::array<float, 7> seconds;
};

class Notifications : public Bridge, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(Notifications, SevenNoticesInOrder) {
  const ScheduleCase& c = GetParam();
  device.SetLocalNow(2024, 3, 10, c.hour, c.minute, 0);
  // SetLocalNow sets whole seconds, so the fraction is added separately.
  device.AdvanceMilliseconds(c.millisecond);
  app->AddCommonLocalNotifications("morrow", "d357", "d468");
  auto calls = backend->CallsOf("AddLocalNotification");
  ASSERT_EQ(calls.size(), 7u);
  // One text for the first notice, then three for each of the other two. The d468 delays are in
  // part shorter than the d357 ones before them, so the position decides which text is expected.
  const char* texts[] = {"morrow", "d357", "d357", "d357", "d468", "d468", "d468"};
  for (size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(std::get<std::string>(calls[i].args[0]), texts[i]) << i;
    EXPECT_FLOAT_EQ(std::get<float>(calls[i].args[1]), c.seconds[i]) << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, Notifications,
    ::testing::Values(
        // Before 6:00: tonight at 22:00, then 12:15 one, three and five days on.
        ScheduleCase{"At0530", 5, 30, 0, {59400, 110700, 283500, 456300, 218700, 391500, 564300}},
        // Fractions of a second are cut off.
        ScheduleCase{"At1200", 12, 0, 700, {86400, 173699, 346499, 519299, 281699, 454499, 627299}},
        ScheduleCase{"At2259", 22, 59, 0, {86400, 134160, 306960, 479760, 242160, 414960, 587760}},
        // From 23:00: tomorrow at 22:00.
        ScheduleCase{"At2310", 23, 10, 0, {82200, 133500, 306300, 479100, 241500, 414300, 587100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bridge, RandomStringPicksOneAlternativeEvenly) {
  std::map<std::string, int> seen;
  // "|||" separates the alternatives. Over 2000 even draws each is expected 1000 times with a
  // standard deviation of about 22, so a margin of 120 does not fail by chance in practice.
  for (int i = 0; i < 2000; ++i) ++seen[ZPApplication::getRandomString("come back|||we miss you")];
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen["come back"], 1000, 120);
  EXPECT_EQ(ZPApplication::getRandomString("no separator"), "no separator");
  for (int i = 0; i < 50; ++i) {
    // Two separators in a row enclose an empty alternative, which is a valid pick and is not
    // skipped.
    std::string s = ZPApplication::getRandomString("a||||||b");
    EXPECT_TRUE(s == "a" || s.empty() || s == "b") << s;
  }
}

// --- callbacks, channel, notification permission, sharing ----------------------------------------

TEST_F(Bridge, UnknownCallbackNamesAreLoggedAndIgnored) {
  int shown = 0;
  app->onDidShowAd += Callback<>(app, [&] { ++shown; });
  // Close to a known name but not equal to it; names must match exactly. "Awake" is not accepted
  // either, so a backend text cannot start something outside the known callbacks.
  backend->SendCallback("callback_didShowAd", "x");
  backend->SendCallback("Awake");
  backend->SendCallback("callback_didShowAdWithTag", "ok");
  // The three callbacks wait in a queue until this frame. The valid one comes last and is still
  // delivered, so the unknown ones do not stop the draining.
  tw->Step();  // drained once a frame
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(tw->log().Contains("unknown callback \"callback_didShowAd\" ignored"));
  EXPECT_TRUE(tw->log().Contains("unknown callback \"Awake\" ignored"));
}

TEST_F(Bridge, ChannelNamesIgnoreCaseAndUnknownTextsGiveUnknown) {
  for (auto [text, channel] : std::vector<std::pair<std::string, ZPApplication::Channel>>{
           {"oppo_mini", ZPApplication::Channel::oppo_mini},
           {"ANDROID_GooglePlay", ZPApplication::Channel::android_googleplay},
           {"m4399", ZPApplication::Channel::m4399},
           {"", ZPApplication::Channel::unknown},
           {"steam", ZPApplication::Channel::unknown}}) {
    // The same application object is asked again after each change, so the channel has to come
    // from the backend at every call and not from a cached value.
    backend->SetResult("GetChannel", text);
    EXPECT_EQ(app->channel(), channel) << text;
  }
}

TEST_F(Bridge, NotificationPermissionCountsOnlyTheFirstValidAnswer) {
  // Neither "0" nor "1", so nothing is stored and the question stays open for a later valid
  // answer.
  Answer("callback_registerNotificationResult", "yes");
  EXPECT_FALSE(store->HasKey("regRealNotifyResult"));
  Answer("callback_registerNotificationResult", "1");
  // An answer is already stored, so this one changes neither the store nor the number of events:
  // the value stays 1 and one event has been sent.
  Answer("callback_registerNotificationResult", "0");
  EXPECT_EQ(store->GetInt("regRealNotifyResult", -1), 1);
  auto sent = backend->CallsOf("AnalyticsCustom");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::get<std::string>(sent[0].args[0]), "regRealNotifyResult");
  EXPECT_EQ(std::get<std::string>(sent[0].args[1]), "result,True");
  Answer("callback_registerNotification_launch");
  sent = backend->CallsOf("AnalyticsCustom");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<std::string>(sent[1].args[0]), "regNotifyLanuch");
  // The launch event has no parameters and carries no play stamps, as it is sent on the
  // application object.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sent[1].args[1]));
}

TEST_F(Bridge, VibrationSwitchGuardsTapticImpact) {
  app->TapticImpact(ZPApplication::TapticImpactType::Heavy);
  // The switch is stored as 0 and applies at once: the Light impact that follows does not reach
  // the backend.
  app->ChangeTapticImpact(false);
  app->TapticImpact(ZPApplication::TapticImpactType::Light);
  auto calls = backend->CallsOf("TapticImpact");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::get<int>(calls[0].args[0]), 2);
  EXPECT_EQ(store->GetInt("is_vibrate_on", -1), 0);
}

TEST_F(Bridge, SharedPictureIsOverwrittenByEveryShare) {
  // Width, height, then four bytes for each pixel: 2 by 1 needs 8 bytes, and the 4 by 4 picture
  // below needs 64.
  ZPApplication::Picture red{2, 1, {255, 0, 0, 255, 255, 0, 0, 255}};
  ZPApplication::Picture big{4, 4, std::vector<uint8_t>(64, 200)};
  app->Share("look", red);
  const std::string path = ZPApplication::SharedImagePath();
  EXPECT_EQ(path, engine::AppPaths::DataDirectory() + "/temp_sharedImage.png");
  // Read before the second share, because both pictures go to the same path. The different size
  // afterwards shows that the file was written anew.
  auto first = std::filesystem::file_size(path);
  app->Share("again", big);
  EXPECT_NE(std::filesystem::file_size(path), first);
  auto calls = backend->CallsOf("Share");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(std::get<std::string>(calls[1].args[0]), path);
  EXPECT_EQ(calls[1].args.size(), 1u) << "the text is not passed";
}

}  // namespace
