/*
 * Checks how analytics events are turned into text and where they go. An event with its ordered
 * parameters gets the play time and the play day appended, then reaches two receivers: the bridge
 * backend, as one comma-joined string, and the analytics service, as typed values. The save store
 * sends through a sink that leads to the same sender while the application object exists. Events
 * sent directly on the application object reach both receivers without the stamps.
 */
#include "tests/support/BridgeFixture.h"

#include "game/data/types/GameConstant.h"
#include "game/framework/analytics/Analytics.h"
#include "game/framework/analytics/AnalyticsService.h"
#include "game/framework/analytics/BridgeAnalyticsSink.h"

#include <optional>
#include <stdexcept>

using namespace game;
using bridge_test::BridgeFixture;

namespace {

// A missing parameter list and an empty one are different inputs: the first is passed as a null
// pointer and gives no text, the second gives an empty text.
struct PairCase {
  const char* name;
  std::optional<AnalyticsParams> parameters;
  std::optional<std::string> text;
};

class PairText : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairText, KeysAndValuesJoinedByCommas) {
  const PairCase& c = GetParam();
  EXPECT_EQ(Analytics::PairText(c.parameters ? &*c.parameters : nullptr), c.text);
}

// Commas within keys and values become semicolons. Booleans are written True and False, an
// enumerator by its name, and an empty value still takes its place, which is why the MixedTypes
// text ends in a comma.
INSTANTIATE_TEST_SUITE_P(
    Analytics, PairText,
    ::testing::Values(
        PairCase{"Absent", std::nullopt, std::nullopt},
        PairCase{"Empty", AnalyticsParams{}, ""},
        PairCase{"InsertionOrder", AnalyticsParams{{"adKey", "reborn"}, {"adCount", 7}, {"time", 3600}, {"day", 2}},
                 "adKey,reborn,adCount,7,time,3600,day,2"},
        PairCase{"MixedTypes",
                 AnalyticsParams{{"isDouble", true}, {"pass", false}, {"type", GameConstant::ResType::Reward},
                                 {"ratio", 1.5f}, {"big", int64_t{5000000000}}, {"neg", -3}, {"text", ""}},
                 "isDouble,True,pass,False,type,Reward,ratio,1.5,big,5000000000,neg,-3,text,"},
        // A stage's part list is itself comma-joined: it must not shift the pairs after it.
        PairCase{"CommaInAValue", AnalyticsParams{{"stageInfo", "Part1,Part2,Boss"}, {"stage", 3}},
                 "stageInfo,Part1;Part2;Boss,stage,3"},
        PairCase{"CommaInAKey", AnalyticsParams{{"a,b", 1}}, "a;b,1"}),
    [](const auto& info) { return std::string(info.param.name); });

class Stamping : public BridgeFixture {
 protected:
  void SetUp() override {
    BridgeFixture::SetUp();
    CreateApp();
    Analytics::SetPlayStamps([] { return 3600; }, [] { return 2; });
  }
  // The second half stays a BridgeValue because an event without parameters arrives as
  // std::monostate, on which std::get<std::string> would throw.
  std::vector<std::pair<std::string, BridgeValue>> Sent() const {
    std::vector<std::pair<std::string, BridgeValue>> out;
    for (auto& c : backend->CallsOf("AnalyticsCustom")) out.emplace_back(std::get<std::string>(c.args[0]), c.args[1]);
    return out;
  }
};

TEST_F(Stamping, TimeAndDayFollowTheCallersKeysAndReachBothReceivers) {
  AnalyticsParams p{{"stageNo", 4}, {"isDouble", false}};
  Analytics::SendAnalyticsEvent("MainStageFinish", p);
  Analytics::SendAnalyticsEvent("SessionStart");
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].first, "MainStageFinish");
  EXPECT_EQ(std::get<std::string>(sent[0].second), "stageNo,4,isDouble,False,time,3600,day,2");
  EXPECT_EQ(std::get<std::string>(sent[1].second), "time,3600,day,2") << "no parameters still carry the stamps";
  // The caller's dictionary was stamped in place.
  EXPECT_EQ(p.size(), 4u);
  const auto& events = world().Service<AnalyticsService>().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "MainStageFinish");
  ASSERT_TRUE(events[0].parameters);
  // p is compared as it stands after the call, with its two own pairs and the two stamps, so the
  // service must have recorded the stamped list and not the one first given.
  EXPECT_EQ(*events[0].parameters, p);
}

TEST_F(Stamping, ACallersTimeOrDayIsLoggedAndNothingIsSent) {
  // day is one of the two stamp keys. Adding the stamp would give the key twice, so the whole
  // event is dropped with an error, for the bridge and the service alike.
  AnalyticsParams p{{"day", 1}};
  Analytics::SendAnalyticsEvent("Active", p);
  EXPECT_TRUE(tw->log().ContainsError("\"Active\" already holds \"day\""));
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(world().Service<AnalyticsService>().events().empty());
}

TEST_F(Stamping, SaveStoreEventsGoThroughTheSameSender) {
  GameData::SendAnalyticsEvent("Process", {{"name", "Process_FinishLearning"}});
  // The repeated stageInfo key throws, and the single sent event counted below shows that nothing
  // of StageFail went out.
  EXPECT_THROW(GameData::SendAnalyticsEvent("StageFail", {{"stageInfo", "A,B"}, {"stageInfo", "again"}}), std::logic_error)
      << "a key given twice is the sender's programming error";
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::get<std::string>(sent[0].second), "name,Process_FinishLearning,time,3600,day,2");
  ASSERT_FALSE(AnalyticsSink::Current().events().empty());
  const AnalyticsParams& recorded = AnalyticsSink::Current().events().back().parameters;
  // The last entry is the day stamp, so the sink's record is of the event after stamping.
  EXPECT_EQ(recorded[recorded.size() - 1], (AnalyticsParams::Entry{"day", 2}));
  // Without the application object the save store's recording sink is back.
  world().DestroyImmediate(&app->object());
  EXPECT_NE(&AnalyticsSink::Current(), static_cast<AnalyticsSink*>(&BridgeAnalyticsSink::Shared()));
}

// What the save store sends reaches the analytics service with its types; the bridge's text
// is the same as ever.
TEST_F(Stamping, ValuesKeepTheirTypesFromTheSaveStoreToTheService) {
  // Setting the level sends an event by itself, with level 4 as its parameter. It is the first of
  // the two events recorded below.
  GameData::Instance().SetMergeTopLevel(4);
  GameData::SendAnalyticsEvent("MainStageFinish",
                               {{"stageNo", 3}, {"isDouble", true}, {"ratio", 1.5f}, {"role", RoleType::BunnyGirl},
                                {"stageInfo", "A,B"}});
  const auto& events = world().Service<AnalyticsService>().events();
  ASSERT_EQ(events.size(), 2u);
  ASSERT_TRUE(events[0].parameters && events[1].parameters);
  EXPECT_EQ(*events[0].parameters, (AnalyticsParams{{"level", 4}, {"time", 3600}, {"day", 2}}));
  using Kind = AnalyticsValue::Kind;
  // The service keeps the kind each value was given: a float is a Number, and the role stays an
  // Enum although the bridge text shows just BunnyGirl. The stamps added on the way are Int.
  const std::pair<const char*, Kind> kinds[] = {{"stageNo", Kind::Int},  {"isDouble", Kind::Bool}, {"ratio", Kind::Number},
                                                {"role", Kind::Enum},    {"stageInfo", Kind::Text}, {"time", Kind::Int},
                                                {"day", Kind::Int}};
  for (auto [key, kind] : kinds) {
    const AnalyticsValue* v = events[1].parameters->Find(key);
    ASSERT_NE(v, nullptr) << key;
    EXPECT_EQ(v->kind(), kind) << key;
  }
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<std::string>(sent[0].second), "level,4,time,3600,day,2");
  EXPECT_EQ(std::get<std::string>(sent[1].second),
            "stageNo,3,isDouble,True,ratio,1.5,role,BunnyGirl,stageInfo,A;B,time,3600,day,2");
}

TEST_F(Stamping, BridgeFormsSendWithoutStamps) {
  // These calls do not pass through the stamping sender, so the text holds just the pair given.
  // With no pair the backend receives an empty value, not an empty string, and the service records
  // the event without parameters.
  app->SendAnalyticsEvent("regRealNotifyResult", "result", false);
  app->SendAnalyticsEvent("regNotifyLanuch");
  auto sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(std::get<std::string>(sent[0].second), "result,False");
  EXPECT_TRUE(std::holds_alternative<std::monostate>(sent[1].second));
  EXPECT_FALSE(world().Service<AnalyticsService>().events().back().parameters);
}

TEST_F(Stamping, AnEventNeedsAName) {
  // The empty name is refused with a logged error before the service records anything.
  app->SendAnalyticsEvent("");
  EXPECT_TRUE(tw->log().ContainsError("an event needs a name"));
  EXPECT_TRUE(world().Service<AnalyticsService>().events().empty());
}

}  // namespace
