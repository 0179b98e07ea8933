/*
 * Runs the desktop platform backend behind the application component and the ad manager, in a data
 * directory of its own. The backend is configured through platform.json, so a test that needs
 * special settings writes that file before it calls Start; the others let the first start create
 * it. Results are read back from three sides: the application's fields and callbacks, the captured
 * log, and the JSON files the backend leaves on disk. Advertisement and login answers are checked
 * after the world has been stepped, not straight after the request.
 */
#include "tests/support/BridgeFixture.h"

#include "game/framework/ads/AdManager.h"
#include "game/framework/bridge/DesktopPlatformBackend.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace game;
using bridge_test::BridgeFixture;
using Json = nlohmann::json;

namespace {

// Parses with exceptions turned off, so a missing or broken file gives a discarded value instead
// of a throw. Check is_object() or the like before indexing the result.
Json ReadJson(const std::string& path) {
  std::ifstream f(path);
  return Json::parse(f, nullptr, false);
}

// Expects one complete JSON document per line. Unlike ReadJson, a malformed line throws and so
// fails the test; a missing file gives an empty vector.
std::vector<Json> ReadLines(const std::string& path) {
  std::vector<Json> out;
  std::ifstream f(path);
  for (std::string line; std::getline(f, line);) out.push_back(Json::parse(line));
  return out;
}

class Desktop : public BridgeFixture {
 protected:
  std::shared_ptr<DesktopPlatformBackend> desktop;
  // Leaves the backend unstarted, so that a test can still put its own platform.json in place.
  void SetUp() override { BridgeFixture::SetUp(); }
  // The backend is installed before the application component is added, since the tests expect the
  // component to show the backend's settings as soon as this returns.
  void Start() {
    desktop = std::make_shared<DesktopPlatformBackend>(dataDir.path());
    ZPApplicationAndroidImp::SetBackend(world(), desktop);
    app = world().CreateObject("Application")->AddComponent<ZPApplicationImp>();
  }
};

TEST_F(Desktop, FirstRunWritesTheSettingsWithTheirDefaults) {
  Start();
  Json s = ReadJson(desktop->SettingsPath());
  ASSERT_TRUE(s.is_object());
  EXPECT_EQ(s["osVersion"], -1);
  EXPECT_EQ(s["channel"], "unknown");
  // Remote values are kept as the strings "true" and "false"; the application exposes them as
  // bools, as the checks below show.
  EXPECT_EQ(s["remote"]["EnableBanner"], "false");
  EXPECT_EQ(s["remote"]["CanAdsByRemote"], "true");
  EXPECT_EQ(s["chineseTimeServer"], "cn.pool.ntp.org");
  EXPECT_EQ(s["timeServer"], "pool.ntp.org");
  EXPECT_TRUE(app->CanAdsByRemote);
  EXPECT_FALSE(app->CanShowBannerRemote);
  EXPECT_EQ(app->GetSystemVersion(), -1);
  EXPECT_EQ(app->channel(), ZPApplication::Channel::unknown);
  const std::string udid = app->udid();
  EXPECT_EQ(udid.size(), 32u);
  EXPECT_EQ(s["udid"], udid);
  // The next run keeps the device id.
  DesktopPlatformBackend again(dataDir.path());
  // A second backend on the same directory has to find the id in the file; a freshly generated one
  // would differ.
  EXPECT_EQ(again.settings().udid, udid);
}

TEST_F(Desktop, SettingsFileDecidesRemoteValuesAndADamagedOneIsLeftAlone) {
  {
    std::ofstream f(dataDir.File("platform.json"));
    f << R"({"remote": {"CanAdsByRemote": "false", "EnableBanner": "true"}, "channel": "VIVO", "osVersion": 33})";
  }
  Start();
  EXPECT_FALSE(app->CanAdsByRemote);
  EXPECT_TRUE(app->CanShowBannerRemote);
  EXPECT_EQ(app->channel(), ZPApplication::Channel::vivo);
  EXPECT_EQ(app->GetSystemVersion(), 33);
  // Nothing here turns rewardedAvailable off, so the refusal comes from CanAdsByRemote being
  // "false".
  EXPECT_FALSE(app->IsIncentivizedAdAvailableForTag("reborn"));

  { std::ofstream(dataDir.File("platform.json")) << "{oops"; }
  DesktopPlatformBackend damaged(dataDir.path());
  EXPECT_TRUE(tw->log().ContainsError("platform.json is not a JSON object"));
  EXPECT_TRUE(damaged.settings().rewardedAvailable);
  std::ifstream f(dataDir.File("platform.json"));
  std::stringstream text;
  text << f.rdbuf();
  // The broken text must survive unchanged: writing the defaults over it would destroy whatever
  // the user had typed there.
  EXPECT_EQ(text.str(), "{oops");
}

// A value of the wrong kind once aborted every start, and the file stayed.
TEST_F(Desktop, AValueOfTheWrongKindKeepsItsDefaultAndTheGameStarts) {
  // Mixes bad and good entries. Strings stand where a number and a bool belong, 1e300 does not fit
  // an int, Deep is an object among plain remote values, udid is a number and one server name is
  // empty. The channel, EnableBanner and timeServer entries are usable and must take effect
  // despite their neighbours.
  const std::string text = R"({"adSeconds": "3", "osVersion": 1e300, "rewardedAvailable": "yes",
    "remote": {"EnableBanner": true, "Deep": {"a": [1]}}, "channel": "VIVO", "udid": 7,
    "timeServer": "time.example.org", "chineseTimeServer": ""})";
  { std::ofstream(dataDir.File("platform.json")) << text; }
  Start();
  const DesktopPlatformBackend::Settings& s = desktop->settings();
  // The default is 3 as well, so it is the error logged for this key, checked below, that tells a
  // refusal from a conversion of "3".
  EXPECT_EQ(s.adSeconds, 3);
  EXPECT_EQ(s.osVersion, -1);
  EXPECT_TRUE(s.rewardedAvailable);
  // The number 7 is not taken as an id; a 32-character one stands in its place.
  EXPECT_EQ(s.udid.size(), 32u);
  EXPECT_EQ(app->channel(), ZPApplication::Channel::vivo);
  // A real JSON bool is accepted here as well as the string form the defaults use.
  EXPECT_TRUE(app->CanShowBannerRemote);
  EXPECT_EQ(DateUtils::TimeServer(false), "time.example.org");
  EXPECT_EQ(DateUtils::TimeServer(true), DateUtils::kDefaultChineseTimeServer);
  // Every refused entry is named in the log in quotes, a nested one by its path, so a user can
  // find it in the file.
  for (const char* key : {"\"adSeconds\"", "\"osVersion\"", "\"rewardedAvailable\"", "\"remote.Deep\"", "\"udid\"",
                          "\"chineseTimeServer\""})
    EXPECT_TRUE(tw->log().ContainsError(key)) << key;
  EXPECT_TRUE(tw->log().ContainsError("platform.json"));
  std::ifstream f(dataDir.File("platform.json"));
  std::stringstream kept;
  kept << f.rdbuf();
  // Even with six entries refused the file is not rewritten, so the corrected values are held in
  // memory alone.
  EXPECT_EQ(kept.str(), text);
  // The time servers are static in DateUtils and outlive this fixture; without this, later tests
  // in the process would see time.example.org.
  DateUtils::SetTimeServers(DateUtils::kDefaultChineseTimeServer, DateUtils::kDefaultTimeServer);
}

TEST_F(Desktop, RewardedAdvertisementCountsDownOnScreenThenRewards) {
  Start();
  // Collecting the answers in a list, not in one flag, also catches a callback that fires twice.
  std::vector<bool> answers;
  AdManager::Instance()->ShowIncentivizedAd("FreeRes", [&](bool v) { answers.push_back(v); });
  tw->Step();
  EXPECT_TRUE(desktop->overlay().visible());
  engine::SceneObject* overlay = world().Find("AdvertisementOverlay");
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->GetComponent<engine::Canvas>(), nullptr);
  EXPECT_EQ(overlay->FindChild("Card/Title")->GetComponent<engine::Text>()->text, "Advertisement");
  engine::Text* count = overlay->FindChild("Card/Count")->GetComponent<engine::Text>();
  EXPECT_EQ(count->text, "3");
  // With the time scale at 0 scaled time stands still, so the countdown has to run on unscaled
  // time or it would never end.
  EXPECT_FLOAT_EQ(world().time().timeScale(), 0) << "the game waits behind the advertisement";
  tw->StepSeconds(2);
  EXPECT_TRUE(answers.empty());
  // Two of the three seconds have passed, so 3 - 2 = 1 is shown and no answer has been given yet.
  EXPECT_EQ(desktop->overlay().shownSeconds(), 1);
  EXPECT_EQ(count->text, "1");
  // Goes slightly past the end, 2 + 1.1 = 3.1 s, so the result does not hang on the exact frame
  // where 3 s is reached.
  tw->StepSeconds(1.1);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(desktop->overlay().visible());
  // One more step lets the overlay object leave the world and the time scale return to 1.
  tw->Step();
  EXPECT_EQ(world().Find("AdvertisementOverlay"), nullptr);
  EXPECT_FLOAT_EQ(world().time().timeScale(), 1);
  EXPECT_TRUE(tw->log().Contains("Advertisement: 3 s"));
  EXPECT_EQ(AdManager::Instance()->GetUnusedRewardAdCount(), 1);
  auto lines = ReadLines(desktop->AnalyticsLogPath());
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back()["call"], "AnalyticsCustom");
  EXPECT_EQ(lines.back()["args"][0], "Reward");
  // rfind with position 0 tests for a prefix; the text after "time," varies from run to run and is
  // left unchecked.
  EXPECT_EQ(lines.back()["args"][1].get<std::string>().rfind("adKey,FreeRes,adCount,1,time,", 0), 0u);
}

TEST_F(Desktop, TestsSkipTheCountdown) {
  Start();
  bool done = false;
  app->ShowIncentivizedAdForTag("reborn", [&](bool v) { done = v; });
  tw->Step();
  // No time is advanced beyond single steps, so the reward must come from the skip and not from
  // the countdown running out.
  desktop->SkipAd();
  tw->Step();
  EXPECT_TRUE(done);
  // Changes the live settings, not the file. A length of 0 must give the reward within one step.
  desktop->settings().adSeconds = 0;
  done = false;
  app->ShowIncentivizedAdForTag("reborn", [&](bool v) { done = v; });
  tw->Step();
  EXPECT_TRUE(done);
}

TEST_F(Desktop, NotificationsLoginAndPagesAnswerLocally) {
  Start();
  device.SetLocalNow(2024, 5, 1, 12, 0, 0);
  app->AddCommonLocalNotifications("a", "b", "c");
  Json schedule = ReadJson(desktop->NotificationsPath());
  ASSERT_EQ(schedule.size(), 7u);
  EXPECT_EQ(schedule[0]["text"], "a");
  // The first reminder falls exactly one day after the fixed local time: 05/01 12:00 becomes 05/02
  // 12:00, written month first.
  EXPECT_EQ(schedule[0]["fireAt"], "05/02/2024 12:00:00");
  app->ClearAllLocalNotifications();
  // An unreadable file would give a discarded value, whose empty() is false, so clearing must
  // leave valid JSON behind.
  EXPECT_TRUE(ReadJson(desktop->NotificationsPath()).empty());

  std::vector<std::pair<bool, std::string>> logins;
  app->onFacebookLogin += Callback<bool, std::string>(app, [&](bool ok, std::string id) { logins.emplace_back(ok, id); });
  app->Login();
  tw->Step();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_TRUE(logins[0].first);
  // Login needs no outside account: it succeeds and hands back the device id as the user id.
  EXPECT_EQ(logins[0].second, app->udid());

  EXPECT_TRUE(app->IsNeedShowPrivacy());
  app->ShowPrivacy(ZPApplication::PrivacyType::Rules);
  app->ShowAntiAddction();
  EXPECT_TRUE(tw->log().Contains("the rules page was asked for"));
  EXPECT_TRUE(tw->log().Contains("the anti-addiction page was asked for"));
}

}  // namespace
