/*
 * Gives each save-store test a world whose tables and JSON assets are the constant texts below.
 * The fixture's constructor registers those texts, puts a new store behind Prefs, drops the game's
 * shared instances, and only then builds the scene with the event bus and recorder. Tests act
 * through data() and read the outcome from events(), sent() and store(). Clocks, tables, assets
 * and random draws can be changed during a test, and the destructor detaches what the constructor
 * installed globally.
 */
#pragma once
// A headless world for the save store: an in-memory preferences store, a fake device whose
// trusted clock the test sets, the event bus with a recorder of every save-store event, a
// recording analytics sink, small fixture tables and configuration assets, and a scripted
// random generator on demand.
#include "game/framework/analytics/AnalyticsSink.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/config/GameConfig.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/props/PropCollect.h"
#include "game/data/config/PropConfig.h"
#include "game/data/config/RoleClassSO.h"
#include "game/data/config/RoleTypeSO.h"
#include "game/data/config/SmallWeaponSO.h"
#include "game/data/tables/TemplateLanguage.h"
#include "game/framework/core/DateUtils.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/PrefsStore.h"
#include "tests/support/FakeDevice.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace save_store_test {

// Records every save-store event as "NAME" or "NAME(argument)".
struct EventRecorder : engine::Component {
  // In order of arrival, duplicates kept.
  std::vector<std::string> events;
  // Needs the event bus to exist already, so the fixture calls it after the scene is loaded.
  // Calling it twice would subscribe twice.
  void Listen() {
    using game::EventNames;
    for (std::string_view n :
         {EventNames::EVENT_RESOURCE_UPDATE, EventNames::EVENT_TEMP_RESOURCE_UPDATE, EventNames::EVENT_CITYSTATUS_CHANGE,
          EventNames::EVENT_MERGE_TOPLEVEL_CHANGE, EventNames::EVENT_SLIME_SKIN_CHANGE, EventNames::EVENT_SLIME_NEST_UNLOCK,
          EventNames::EVENT_PROP_LEVEL_UP}) {
      // Each callback keeps its own copy of the name, since it runs long after the loop has ended.
      // These entries hold the constant's value, while the three events with an argument below are
      // written under a literal name.
      std::string name(n);
      game::EventManager::StartListening(n, game::Callback<>(this, [this, name] { events.push_back(name); }));
    }
    // The argument becomes part of the entry: a key of "3" is recorded as
    // "EVENT_FINISH_GAMEPROCESS(3)".
    game::EventManager::StartListening(EventNames::EVENT_FINISH_GAMEPROCESS, game::Callback<std::string>(this, [this](const std::string& k) {
                                         events.push_back("EVENT_FINISH_GAMEPROCESS(" + k + ")");
                                       }));
    game::EventManager::StartListening(EventNames::EVENT_UNLOCK_GAMETYPE, game::Callback<game::GameType>(this, [this](game::GameType t) {
                                         events.push_back("EVENT_UNLOCK_GAMETYPE(" + game::EnumName(t) + ")");
                                       }));
    game::EventManager::StartListening(EventNames::EVENT_MASTER_LEVEL_UP, game::Callback<game::RoleClass>(this, [this](game::RoleClass c) {
                                         events.push_back("EVENT_MASTER_LEVEL_UP(" + game::EnumName(c) + ")");
                                       }));
  }
  // Compares whole entries, so an event with an argument is counted only when the argument is
  // given too: "EVENT_FINISH_GAMEPROCESS" alone does not match "EVENT_FINISH_GAMEPROCESS(3)".
  int Count(std::string_view name) const {
    int n = 0;
    for (const auto& e : events)
      if (e == name) ++n;
    return n;
  }
};

// Integers from a script (checked against the asked range); with the script used up, the
// top of the range, which leaves a Reshuffle in place. Floats likewise (default 0).
class ScriptedRandom : public engine::Random {
 public:
  // Integers and floats have separate queues, so a draw of one kind never uses up a value meant
  // for the other.
  std::deque<int> ints;
  std::deque<float> floats;
  std::vector<std::pair<int, int>> intCalls;  // the ranges asked for
  int Range(int min, int maxExclusive) override {
    // Noted before the script is looked at, so draws answered by the fallback are listed as well.
    intCalls.emplace_back(min, maxExclusive);
    // With no script, Range(0, 4) gives 3; an empty range such as Range(5, 5) gives its lower end,
    // 5.
    if (ints.empty()) return maxExclusive > min ? maxExclusive - 1 : min;
    int v = ints.front();
    ints.pop_front();
    // A scripted value outside the range fails the test but is still returned, so the run goes on.
    // For an empty range only min is accepted.
    EXPECT_TRUE(maxExclusive <= min ? v == min : (v >= min && v < maxExclusive))
        << v << " outside [" << min << ", " << maxExclusive << ")";
    return v;
  }
  float Value() override {
    if (floats.empty()) return 0;
    float v = floats.front();
    floats.pop_front();
    return v;
  }
  // Draws of a Reshuffle over n entries that keep the order.
  void KeepOrder(int n) {
    // For n = 3 this queues 2, 1, 0, the tops of [0, 3), [0, 2) and [0, 1). The fallback would
    // give the same values, but queueing them lets further scripted draws follow the shuffle.
    for (int i = 0; i < n; ++i) ints.push_back(n - 1 - i);
  }
};

// Each of these is first registered with empty text, so a table that a test does not fill is
// present without rows. A test adds its own rows with Table.
inline constexpr const char* kTableNames[] = {
    "CleanStageTemplate", "CrazyStageOutTemplate", "CrazyStageSimulateTemplate", "CrazyStageTemplate", "EnemyExpTemplate",
    "GameUnlockTemplate", "IapResTemplate", "MainEnemyUpgradeTemplate", "PlayerLevelUpTemplate", "PlayerPropTemplate",
    "RaceStageTemplate", "ShopTemplate", "SlimeLevelTemplate", "SoundTemplate", "StageTemplate", "StringTemplate",
    "StringTemplate_Chinese", "SurviveTemplate"};

// key level diamond cooldown buildingname
inline constexpr const char* kUnlockRows =
    "SurviveStage%^%3%^%0%^%0%^%Arena%-%Race%^%8%^%100%^%600%^%Track%-%CrazyStage%^%10%^%200%^%900%^%Crazy%-%"
    "Clean%^%6%^%50%^%0%^%Plant";
// key value price
inline constexpr const char* kPropRows =
    "Hp:1%^%100%^%0%-%Hp:2%^%120%^%200%-%Hp:3%^%150.5%^%300%-%DamageBonus:1%^%1%^%0%-%DamageBonus:2%^%1.1%^%150%-%"
    "CollectRange:1%^%3%^%0%-%CollectRange:2%^%3.5%^%80%-%AttachDuration:1%^%10%^%0";

// The fixture's starting time of 10:00 lies outside both time ranges, so a test has to move the
// clock to enter one.
inline constexpr const char* kGameConfig = R"({
  "maxLevel": 20,
  "buildRepairTime": 43200,
  "timeRangeList": [{"startTime": "12:00", "endTime": "13:00"}, {"startTime": "20:00", "endTime": "21:00"}]
})";

// Zombie is listed under both Melee and Range, and Range has an empty updateResList: tests get a
// role type shared by two classes and a class with no resources to update.
inline constexpr const char* kRoleClassConfig = R"({"roleList": [
  {"RoleClass": "Master", "RoleClassShowName": "Slime", "RoleTypes": ["Gooler"],
   "updateResList": [{"ResType": "Coin", "baseValue": 100, "addValue": 50, "constValue": 10},
                     {"ResType": "Diamond", "baseValue": 0, "addValue": 1, "constValue": 0}]},
  {"RoleClass": "Melee", "RoleClassShowName": "Melee", "RoleTypes": ["MeleeSoldier", "Zombie", "SwordMan"],
   "updateResList": [{"ResType": "Coin", "baseValue": 0, "addValue": 1, "constValue": 0}]},
  {"RoleClass": "Range", "RoleClassShowName": "Range", "RoleTypes": ["Soldier", "Zombie"], "updateResList": []}
]})";

// Only the special roles carry needCard, and their values (120, 30, 60) are not in ascending
// order, so list order and card order can be told apart. Only Soldier has loot, with one entry of
// weight 0.
inline constexpr const char* kRoleTypeInfo = R"({"RoleInfos": [
  {"roleType": "Soldier", "specialRole": false, "brokenType": "Bleed",
   "dropLootInfos": [{"lootObject": "None", "weight": 5}, {"lootObject": "Pistol", "weight": 0}]},
  {"roleType": "Tank", "specialRole": false, "brokenType": "Breakdown"},
  {"roleType": "Zombie", "specialRole": false, "brokenType": "Zombie"},
  {"roleType": "BunnyGirl", "specialRole": true, "needCard": 120, "brokenType": "Bleed"},
  {"roleType": "Mummy", "specialRole": true, "needCard": 30, "brokenType": "Zombie"},
  {"roleType": "Car", "specialRole": true, "needCard": 60, "brokenType": "OilLeak"}
]})";

// The set-up sits in the constructor, and googletest makes a new fixture object for each test, so
// no world or store carries over.
class SaveStoreTest : public ::testing::Test {
 protected:
  SaveStoreTest() : world_(Options()) {
    // Empty texts go in first; the two tables with rows come after, as the later text under a name
    // has to win.
    for (const char* name : kTableNames) Table(name, "");
    Table("GameUnlockTemplate", kUnlockRows);
    Table("PlayerPropTemplate", kPropRows);
    Asset("Config/GameConfig", kGameConfig);
    Asset("Config/RoleClass/RoleClassConfig", kRoleClassConfig);
    Asset("Config/RoleType/RoleTypeInfo", kRoleTypeInfo);
    store_ = engine::PrefsStore::InMemory();
    engine::Prefs::SetStore(store_.get());
    // Done once the new store is in place, so save data built from here on reads that store and
    // not the one of an earlier test.
    ResetShared();
    game::AnalyticsSink::SetCurrent(&analytics_);
    // The builder runs within this call, so recorder_ is set by the time Listen is called below.
    world_.LoadScene("SaveStore", [this](engine::World& w, engine::Scene&) {
      w.CreateObject("EventManager")->AddComponent<game::EventManager>();
      recorder_ = w.CreateObject("Recorder")->AddComponent<EventRecorder>();
    });
    recorder_->Listen();
    // 1 May 2024, 10:00 on both clocks unless a test says otherwise.
    device_.SetLocalNow(2024, 5, 1, 10, 0, 0);
    SetTrustedNow(At(2024, 5, 1, 10, 0));
  }
  // The globals are detached while the members still exist. The sink and the store are then
  // destroyed before the world, which therefore goes away with neither installed.
  ~SaveStoreTest() override {
    ResetShared();
    game::AnalyticsSink::SetCurrent(nullptr);
    engine::Prefs::SetStore(nullptr);
  }

  static testing_support::TestWorldOptions Options() {
    testing_support::TestWorldOptions o;
    // An empty contentDir would mean the repository's content. This folder is never created by the
    // fixture, so tests depend on the texts they register.
    o.contentDir = ::testing::TempDir() + "no-content";
    return o;
  }
  static void ResetShared() {
    // These instances are static and outlive a test; whatever one test loaded or changed would
    // otherwise show up in the next.
    game::GameData::ResetInstance();
    game::GameConfig::ResetInstance();
    game::RoleClassSO::ResetInstance();
    game::RoleTypeSO::ResetInstance();
    game::SmallWeaponSO::ResetInstance();
    game::PropCollect::ResetInstance();
    game::PropConfig::ResetInstance();
    game::GameDataLinks::Reset();
    game::ConfigManager::Reset();
    game::TemplateLanguage::Set("english");
  }

  void Table(const std::string& name, const std::string& text) {
    world_->resources().AddText(std::string(game::ConfigManager::kTableFolder) + name, text);
  }
  void Asset(const std::string& path, const std::string& json) {
    world_->resources().AddText(path, json);
    // An asset already loaded from the earlier text would otherwise still be served after a test
    // replaces it.
    world_->resources().ClearCache();
  }

  // The parts must form a valid date, since the result of Ticks is used without a check.
  static int64_t At(int y, int mo, int d, int h, int mi, int s = 0) { return *engine::DateTime::Ticks(y, mo, d, h, mi, s); }
  // The trusted clock reads `ticks` now (the device clock is left alone).
  void SetTrustedNow(int64_t ticks) {
    // Stores the moment at which uptime was zero. With 5,000 ms of uptime the stored start lies
    // five seconds before `ticks`, and later uptime carries the clock forward from there.
    game::DateUtils::oldStartupTime = ticks - device_.UptimeMilliseconds() * engine::DateTime::kTicksPerMillisecond;
  }
  // Writes straight to the current store, not through GameData.
  void StoreTime(std::string_view key, int64_t ticks) { engine::Prefs::SetString(key, engine::DateTime::FormatStamp(ticks)); }

  // The world owns the generator; the returned reference is good until the world gets another one
  // or ends. Each call installs a new generator with empty queues.
  ScriptedRandom& Scripted() {
    auto r = std::make_unique<ScriptedRandom>();
    ScriptedRandom* raw = r.get();
    world_->SetRandom(std::move(r));
    return *raw;
  }

  game::GameData& data() { return game::GameData::Instance(); }
  engine::PrefsStore& store() { return *store_; }
  // Can be changed, so a test may clear the events of its preparation before the step it checks.
  std::vector<std::string>& events() { return recorder_->events; }
  const std::vector<game::AnalyticsSink::Event>& sent() const { return analytics_.events(); }
  testing_support::LogCapture& log() { return world_.log(); }

  testing_support::FakeDevice device_;
  testing_support::TestWorld world_;
  std::unique_ptr<engine::PrefsStore> store_;
  game::AnalyticsSink analytics_;
  // Not owned: the component belongs to the scene in world_.
  EventRecorder* recorder_ = nullptr;
};

}  // namespace save_store_test
