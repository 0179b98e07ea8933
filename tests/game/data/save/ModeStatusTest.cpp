// Mode statuses, the city and the daily defence windows, on a fake trusted clock.
#include "game/data/save/PrefsKeys.h"
#include "tests/support/SaveStoreFixture.h"

using namespace game;
using engine::DateTime;
using save_store_test::SaveStoreTest;

namespace {

constexpr int kNone = -1000000;  // no value stored

struct StatusCase {
  const char* name;
  GameType mode;
  int stored;             // GameStatus number, or kNone
  int mainLevel;          // the main campaign's level
  int finishedAgo;        // seconds since "LastFinishTime_", or kNone
  int crazyLevel;
  int surviveLevel;
  int survivePassedLevel;  // "SurviveStage" + this holds 1 (0: none)
  GameStatus answer;
  int storedAfter;  // or kNone
  int errors = 0;
};

void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.name; }

class ModeStatus : public SaveStoreTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ModeStatus, AdvancesOnReading) {
  const StatusCase& c = GetParam();
  const std::string key = PrefsKeys::Of(PrefsKeys::Status_, c.mode);
  if (c.stored != kNone) store().SetInt(key, c.stored);
  GameDataLinks::mainStageLevel = [&] { return c.mainLevel; };
  GameDataLinks::crazyStageLevel = [&] { return c.crazyLevel; };
  GameDataLinks::surviveStageLevel = [&] { return c.surviveLevel; };
  if (c.survivePassedLevel) store().SetInt(PrefsKeys::Of(PrefsKeys::SurviveStage, c.survivePassedLevel), 1);
  const int64_t now = At(2024, 5, 1, 10, 0);
  if (c.finishedAgo != kNone)
    StoreTime(PrefsKeys::Of(PrefsKeys::LastFinishTime_, c.mode), DateTime::AddSeconds(now, -c.finishedAgo));

  EXPECT_EQ(data().GetGameStatus(c.mode), c.answer);
  EXPECT_EQ(store().HasKey(key) ? store().GetInt(key) : kNone, c.storedAfter);
  EXPECT_EQ(log().Errors(), c.errors);
}

constexpr int H = 1, L = 2, U = 3, W = 4, B = 5;
INSTANTIATE_TEST_SUITE_P(
    SaveStore, ModeStatus,
    ::testing::Values(
        StatusCase{"UntouchedIsHidden", GameType::Race, kNone, 7, kNone, 1, 1, 0, GameStatus::Hide, kNone},
        StatusCase{"HiddenTurnsLockedAtTheRowLevel", GameType::Race, kNone, 8, kNone, 1, 1, 0, GameStatus::Locked, L},
        StatusCase{"StoredHideTurnsLockedPastIt", GameType::SurviveStage, H, 50, kNone, 1, 1, 0, GameStatus::Locked, L},
        StatusCase{"LockedOpensOnlyWhenBought", GameType::Race, L, 400, kNone, 1, 1, 0, GameStatus::Locked, L},
        StatusCase{"UnlockedStays", GameType::Race, U, 1, 0, 1, 1, 0, GameStatus::Unlocked, U},
        StatusCase{"BrokenAsStored", GameType::Race, B, 1, kNone, 1, 1, 0, GameStatus::Broken, B},
        StatusCase{"NoneAsStored", GameType::Race, 0, 1, kNone, 1, 1, 0, GameStatus::None, 0},
        // An old save's Wait heals once its cool-down is over (Race: 600 s).
        StatusCase{"OldWaitCoolingDown", GameType::Race, W, 1, 599, 1, 1, 0, GameStatus::Wait, W},
        StatusCase{"OldWaitCooledDown", GameType::Race, W, 1, 600, 1, 1, 0, GameStatus::Unlocked, U},
        StatusCase{"OldWaitWithoutFinishTime", GameType::Race, W, 1, kNone, 1, 1, 0, GameStatus::Unlocked, U},
        StatusCase{"CrazyLevel1Waits300s", GameType::CrazyStage, W, 1, 299, 1, 1, 0, GameStatus::Wait, W},
        StatusCase{"CrazyLevel1After300s", GameType::CrazyStage, W, 1, 300, 1, 1, 0, GameStatus::Unlocked, U},
        StatusCase{"CrazyLevel2UsesItsRow", GameType::CrazyStage, W, 1, 300, 2, 1, 0, GameStatus::Wait, W},
        StatusCase{"SurvivePassedAtItsLevel", GameType::SurviveStage, W, 1, 0, 1, 3, 3, GameStatus::Wait, W},
        StatusCase{"SurviveNewLevel", GameType::SurviveStage, W, 1, 0, 1, 4, 3, GameStatus::Unlocked, U},
        // No row: the status stays as stored, with one error.
        StatusCase{"HiddenWithoutRow", GameType::Merge, kNone, 400, kNone, 1, 1, 0, GameStatus::Hide, kNone, 1},
        StatusCase{"WaitWithoutRow", GameType::Sweeping, W, 1, 100000, 1, 1, 0, GameStatus::Wait, W, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, AModeGoesFromHiddenToOpenAndAFinishedRunKeepsItOpen) {
  int mainLevel = 1;
  GameDataLinks::mainStageLevel = [&] { return mainLevel; };
  EXPECT_EQ(data().GetGameStatus(GameType::Race), GameStatus::Hide);
  mainLevel = 8;
  EXPECT_EQ(data().GetGameStatus(GameType::Race), GameStatus::Locked);
  data().UnlockGame(GameType::Race);
  EXPECT_EQ(data().GetGameStatus(GameType::Race), GameStatus::Unlocked);
  EXPECT_EQ(events(), std::vector<std::string>{"EVENT_UNLOCK_GAMETYPE(Race)"});
  ASSERT_EQ(sent().size(), 1u);
  EXPECT_EQ(sent()[0].name, "UnlockGameType");
  EXPECT_EQ(sent()[0].parameters, (AnalyticsSink::Parameters{{"gametype", game::GameType::Race}}));
  // The Race manager ends a run: finish time, then Wait, which is kept as Unlocked.
  DateUtils::SaveTimeNow(PrefsKeys::Of(PrefsKeys::LastFinishTime_, GameType::Race));
  data().SetGameStatus(GameType::Race, GameStatus::Wait);
  EXPECT_EQ(store().GetInt("Status_Race"), 3);
  EXPECT_EQ(data().GetGameStatus(GameType::Race), GameStatus::Unlocked);
  // Other statuses are written as given.
  data().SetGameStatus(GameType::Clean, GameStatus::Locked);
  EXPECT_EQ(store().GetInt("Status_Clean"), 2);
}

TEST_F(SaveStoreTest, UnlockingTheCrazyModeStartsItsSchedule) {
  data().UnlockGame(GameType::CrazyStage);
  EXPECT_EQ(store().GetString(PrefsKeys::UNLOCK_CRAZYMODE_TIME), "05/01/2024 10:00:00");
  EXPECT_EQ(store().GetString(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME), "05/01/2024 10:00:00");
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_EQ(events(), std::vector<std::string>{"EVENT_UNLOCK_GAMETYPE(CrazyStage)"});
}

// --- defence windows (12:00-13:00 and 20:00-21:00) ---------------------------------------

struct WindowCase {
  const char* name;
  int64_t from;
  int64_t now;
  std::vector<std::pair<std::string, int>> played;  // results stored under date text + window
  int count;   // CountPassedTimeRanges(from, now)
  int missed;  // CalculatePassedTimeRanges(from)
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class Windows : public SaveStoreTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(Windows, CountWhatWasMissed) {
  const WindowCase& c = GetParam();
  for (const auto& [date, n] : c.played) store().SetInt(PrefsKeys::DefenseResult(date, n), 1);
  SetTrustedNow(c.now);
  EXPECT_EQ(data().CountPassedTimeRanges(c.from, c.now), c.count);
  EXPECT_EQ(data().CalculatePassedTimeRanges(c.from), c.missed);
}

int64_t D(int day, int h, int m, int s = 0) { return *DateTime::Ticks(2024, 5, day, h, m, s); }

INSTANTIATE_TEST_SUITE_P(
    SaveStore, Windows,
    ::testing::Values(
        // Yesterday's evening window and today's noon window overlap; the noon one is running.
        WindowCase{"OvernightOneMissed", D(1, 13, 30), D(2, 12, 30), {}, 2, 1},
        // Inside today's noon window, already won: counted, minus played, minus current.
        WindowCase{"PlayedAndCurrent", D(2, 12, 10), D(2, 12, 40), {{"2024-05-02", 0}}, 1, -1},
        WindowCase{"SameWindowNotPlayed", D(2, 12, 10), D(2, 12, 40), {}, 1, 0},
        WindowCase{"PlayedOnAnotherDayDoesNotCount", D(2, 12, 10), D(2, 12, 40), {{"2024-05-01", 0}}, 1, 0},
        WindowCase{"SeveralDays", D(1, 21, 30), D(4, 10, 0), {}, 4, 4},
        WindowCase{"SeveralDaysIntoAWindow", D(1, 21, 30), D(4, 20, 30), {}, 6, 5},
        WindowCase{"BetweenWindows", D(2, 13, 30), D(2, 19, 59, 59), {}, 0, 0},
        // Both ends of a window belong to it.
        WindowCase{"FromAtAWindowsEnd", D(2, 13, 0), D(2, 14, 0), {}, 1, 1},
        WindowCase{"NowAtAWindowsStart", D(2, 14, 0), D(2, 20, 0), {}, 1, 0},
        WindowCase{"EndToStart", D(2, 13, 0), D(2, 20, 0), {}, 2, 1},
        WindowCase{"JustAfterAWindow", D(2, 13, 0, 1), D(2, 19, 0), {}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStoreTest, NoWindowsNothingMissed) {
  Asset("Config/GameConfig", R"({"timeRangeList": []})");
  GameConfig::ResetInstance();
  SetTrustedNow(At(2024, 5, 3, 12, 30));
  EXPECT_EQ(data().CountPassedTimeRanges(At(2024, 5, 1, 0, 0), At(2024, 5, 3, 12, 30)), 0);
  EXPECT_EQ(data().CalculatePassedTimeRanges(At(2024, 5, 1, 0, 0)), 0);
  EXPECT_TRUE(data().GetCurrentTimeRange().startTime.empty());
}

TEST_F(SaveStoreTest, TheCurrentWindow) {
  SetTrustedNow(At(2024, 5, 1, 12, 30));
  EXPECT_EQ(data().GetCurrentTimeRange().startTime, "12:00");
  SetTrustedNow(At(2024, 5, 1, 21, 0));
  EXPECT_EQ(data().GetCurrentTimeRange().startTime, "20:00");
  SetTrustedNow(At(2024, 5, 1, 14, 0));
  EXPECT_TRUE(data().GetCurrentTimeRange().startTime.empty());
}

TEST_F(SaveStoreTest, RefreshChargesMissedWindowsAgainstTheCity) {
  StoreTime(PrefsKeys::UNLOCK_CRAZYMODE_TIME, At(2024, 4, 1, 9, 0));
  StoreTime(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME, At(2024, 5, 1, 13, 30));
  SetTrustedNow(At(2024, 5, 2, 12, 30));
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 2);
  EXPECT_TRUE(log().Contains("missingTime :1"));
  EXPECT_EQ(store().GetString(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME), "05/02/2024 12:30:00");
  // Checked again a moment later: nothing new is missed, and a negative count costs nothing.
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 2);
  // Days later: never below 0.
  SetTrustedNow(At(2024, 5, 6, 10, 0));
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 0);
}

TEST_F(SaveStoreTest, RefreshCountsFromTheLastDefenceWhenThereWasOne) {
  StoreTime(PrefsKeys::UNLOCK_CRAZYMODE_TIME, At(2024, 4, 1, 9, 0));    // long ago
  StoreTime(PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME, At(2024, 5, 1, 14, 0));  // after the noon window
  SetTrustedNow(At(2024, 5, 1, 22, 0));
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 2);  // the evening window only
}

TEST_F(SaveStoreTest, RefreshWithNothingStoredChargesNothing) {
  SetTrustedNow(At(2024, 5, 1, 22, 0));
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_EQ(store().GetString(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME), "05/01/2024 22:00:00");
  EXPECT_TRUE(log().Contains("missingTime :0"));
}

// The schedule reads one clock, the trusted one; the device's clock is set apart in each case.
TEST_F(SaveStoreTest, WindowsOpenAndCloseOnTheTrustedClock) {
  struct Case {
    int h, m, s;
    int open;  // GetCurrentTimeRangeNo()
  } cases[] = {{11, 59, 59, -1}, {12, 0, 0, 0}, {13, 0, 0, 0}, {13, 0, 1, -1}, {20, 30, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
    device_.SetLocalNow(2024, 5, 1, 12, 30, 0);  // the device always says a window is open
    SetTrustedNow(At(2024, 5, 1, c.h, c.m, c.s));
    EXPECT_EQ(data().GetCurrentTimeRangeNo(), c.open);
    EXPECT_EQ(data().GetCurrentTimeRange().startTime.empty(), c.open < 0);
  }
}

TEST_F(SaveStoreTest, TheDevicesDateNeitherHidesNorRepeatsTheDaysResults) {
  SetTrustedNow(At(2024, 5, 1, 12, 10));
  data().FinishCurrentTimeRange(0, true);
  data().HideOutsidePanel(0);
  EXPECT_EQ(store().GetInt("2024-05-010"), 1);
  EXPECT_EQ(store().GetInt("2024-05-01needShow0", -1), 0);
  for (int day : {2, 30}) {  // a day ahead, a day back (30 April)
    SCOPED_TRACE(day);
    device_.SetLocalNow(2024, day == 2 ? 5 : 4, day, 12, 10, 0);
    EXPECT_EQ(data().GetFinishTimeRangeState(0), 1);
    EXPECT_FALSE(data().CheckShowOutsidePanel(0));
  }
  // The won window is not charged later that day, whatever the device says.
  StoreTime(PrefsKeys::UNLOCK_CRAZYMODE_TIME, At(2024, 4, 1, 9, 0));
  StoreTime(PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME, At(2024, 5, 1, 12, 10));
  SetTrustedNow(At(2024, 5, 1, 20, 30));
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 3);
}

// After an offline restart the trusted clock starts from the stored start-up moment and can
// read earlier than the stamps it wrote before.
TEST_F(SaveStoreTest, AClockLaggingItsStampsChargesNothingAndKeepsTheStamp) {
  StoreTime(PrefsKeys::UNLOCK_CRAZYMODE_TIME, At(2024, 4, 1, 9, 0));
  StoreTime(PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME, At(2024, 5, 1, 9, 0));
  StoreTime(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME, At(2024, 5, 2, 10, 0));
  SetTrustedNow(At(2024, 5, 1, 12, 30));  // lagging by nearly a day, inside a window
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_TRUE(log().Contains("missingTime :0"));
  EXPECT_EQ(store().GetString(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME), "05/02/2024 10:00:00");
  // The network is back: only what was missed since the kept stamp counts, each window once.
  SetTrustedNow(At(2024, 5, 2, 22, 0));
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 1);  // 2 May, noon and evening
  EXPECT_EQ(store().GetString(PrefsKeys::LAST_REFRESH_CITY_DEFENSE_TIME), "05/02/2024 22:00:00");
  data().RefreshCrazyModeState();
  EXPECT_EQ(data().GetCityHp(), 1);
}

TEST_F(SaveStoreTest, AResultIsBookedUnderTheDateItIsGiven) {
  SetTrustedNow(At(2024, 5, 2, 0, 5));
  data().FinishCurrentTimeRange(1, true, "2024-05-01");
  EXPECT_EQ(store().GetInt("2024-05-011"), 1);
  EXPECT_EQ(data().GetFinishTimeRangeState(1), 0);  // a new day
}

TEST_F(SaveStoreTest, WindowResultsAndThePanelPerDay) {
  EXPECT_EQ(data().GetFinishTimeRangeState(1), 0);
  data().FinishCurrentTimeRange(1, false);
  EXPECT_EQ(data().GetFinishTimeRangeState(1), -1);
  EXPECT_EQ(store().GetInt("2024-05-011"), -1);
  EXPECT_TRUE(data().CheckShowOutsidePanel(1));
  data().HideOutsidePanel(1);
  EXPECT_FALSE(data().CheckShowOutsidePanel(1));
  EXPECT_EQ(store().GetInt("2024-05-01needShow1", -1), 0);
  SetTrustedNow(At(2024, 5, 2, 9, 0));  // a new day
  EXPECT_EQ(data().GetFinishTimeRangeState(1), 0);
  EXPECT_TRUE(data().CheckShowOutsidePanel(1));
}

// --- the city ----------------------------------------------------------------------------

TEST_F(SaveStoreTest, CityHitPointsStayWithin0To3) {
  struct Step {
    int set;
    int hp;        // afterwards
    bool written;  // the key was (re)written
  };
  const Step steps[] = {{2, 2, true}, {-2, 0, true}, {-1, 0, false}, {0, 0, false}, {5, 3, true}, {1, 1, true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.set);
    store().DeleteKey(PrefsKeys::CITY_HP_KEY);
    data().SetCityHp(s.set);
    EXPECT_EQ(data().GetCityHp(), s.hp);
    EXPECT_EQ(store().HasKey(PrefsKeys::CITY_HP_KEY), s.written);
  }
  // A cache not read yet does not count as 0.
  GameData::ResetInstance();
  store().SetInt(PrefsKeys::CITY_HP_KEY, 0);
  store().DeleteKey(PrefsKeys::CITY_HP_KEY);
  data().SetCityHp(-1);
  EXPECT_EQ(store().GetInt(PrefsKeys::CITY_HP_KEY, -5), 0);
}

TEST_F(SaveStoreTest, CityBreaksAndIsRepairedAfterTheRepairTime) {
  data().SetCityHp(0);
  data().CityBroken();
  EXPECT_EQ(store().GetInt(PrefsKeys::CITY_BROKEN_STATUS), 1);
  EXPECT_EQ(store().GetString(PrefsKeys::CITY_BROKEN_TIME), "05/01/2024 10:00:00");
  EXPECT_EQ(events(), std::vector<std::string>{"EVENT_CITYSTATUS_CHANGE"});
  data().CheckRestoreCityHp();  // a broken city gains nothing
  EXPECT_EQ(data().GetCityHp(), 0);

  SetTrustedNow(At(2024, 5, 1, 22, 0));  // exactly 43200 s later: not more than the repair time
  EXPECT_TRUE(data().CheckCityBroken(false));
  SetTrustedNow(At(2024, 5, 9, 0, 0));
  EXPECT_TRUE(data().CheckCityBroken(true));  // never repairs
  EXPECT_EQ(events().size(), 1u);
  EXPECT_FALSE(data().CheckCityBroken(false));
  EXPECT_EQ(store().GetInt(PrefsKeys::CITY_BROKEN_STATUS), 0);
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_EQ(events().size(), 2u);
}

TEST_F(SaveStoreTest, AWonDefenceRestoresOneHitPoint) {
  data().SetCityHp(2);
  data().CheckRestoreCityHp();
  EXPECT_EQ(data().GetCityHp(), 3);
  data().CheckRestoreCityHp();
  EXPECT_EQ(data().GetCityHp(), 3);
  data().SetCityHp(0);
  data().CheckRestoreCityHp();  // only a city defence restores a city at 0
  EXPECT_EQ(data().GetCityHp(), 0);
  data().CityFix();
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_FALSE(data().CheckCityBroken(true));
}

TEST_F(SaveStoreTest, LastOutsideDefenceTime) {
  EXPECT_EQ(data().GetLastOutsideDefenseTime(), DateTime::kMinTicks);
  data().SetLastOutsideDefenseTime();
  EXPECT_EQ(data().GetLastOutsideDefenseTime(), At(2024, 5, 1, 10, 0));
}

}  // namespace
