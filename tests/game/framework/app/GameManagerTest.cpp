// The game manager: start-up bookkeeping of sessions and play days, play-time counting,
// the game state and pause.
#include "game/framework/app/GameManager.h"

#include "engine/core/World.h"
#include "engine/platform/DateTime.h"
#include "engine/prefs/StorageFaults.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameApplication.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/TipSink.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

using game::GameManager;
using game::GameState;
using game::PrefsKeys;
using testing_support::GameHarness;
using testing_support::TestWorld;

namespace {

using Events = std::vector<std::pair<std::string, std::string>>;
using StoredValue = std::variant<int, std::string>;

// The application object in a scene of its own (not the boot scene, so nothing loads).
std::unique_ptr<TestWorld> StartGame(GameHarness& game) {
  // The caller owns the returned world and must keep it for the whole test, since the application
  // and the managers live in it. Whatever start-up reads, such as stored counters and the device
  // date, has to be set on the harness before this call.
  auto run = game.NewRun();
  run->LoadScene("Stage", [](engine::World& w, engine::Scene&) { w.CreateObject("App")->AddComponent<game::GameApplication>(); });
  return run;
}

// Each value goes through the setter of its own type: counters are stored as integers, the last
// play time as text.
void Store(GameHarness& game, const std::map<std::string, StoredValue>& values) {
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) game.store().SetInt(key, *i);
    else game.store().SetString(key, std::get<std::string>(value));
  }
}

// --- start-up bookkeeping -----------------------------------------------------------------

struct BookkeepingCase {
  const char* name;
  std::map<std::string, StoredValue> stored;
  int day = 17;  // device date at start: 2024-05-<day>
  // Then, optionally, focus is lost and regained on this date.
  std::optional<int> focusDay;
  Events events;  // sent through the bridge, in order
  int playDay;
  int todayCount;  // the manager's count of sessions on the (last) date
  // Integer entries expected at the end. A date such as 2024-05-17 is itself a key and holds the
  // number of sessions on that day.
  std::map<std::string, int> storedAfter;
  // Ticks parsed from the stored text; they are far beyond the range of int. Absent or unreadable
  // text gives 0.
  int64_t lastPlayTime = 0;
};

class Bookkeeping : public ::testing::TestWithParam<BookkeepingCase> {};

TEST_P(Bookkeeping, CountsSessionsAndPlayDays) {
  const BookkeepingCase& c = GetParam();
  GameHarness game;
  game.device().SetLocalNow(2024, 5, c.day, 9);
  Store(game, c.stored);
  auto run = StartGame(game);
  if (c.focusDay) {
    (*run)->SetApplicationFocus(false);
    // The clock moves while focus is away, to five minutes past midnight on focusDay, so a new
    // date is first seen when focus returns.
    game.device().SetLocalNow(2024, 5, *c.focusDay, 0, 5);
    (*run)->SetApplicationFocus(true);
  }

  GameManager* gm = GameManager::Instance();
  ASSERT_NE(gm, nullptr);
  // Regaining focus is not a new start. In FocusRegainedAfterMidnight it raises the play day from
  // 2 to 3 and opens the new date with a count of 1, but sends no event, so the single
  // SessionStart comes from the launch.
  EXPECT_EQ(game.AnalyticsSent(), c.events);
  EXPECT_EQ(gm->GetGamePlayDay(), c.playDay);
  EXPECT_EQ(gm->GetTodayPlayCount(), c.todayCount);
  EXPECT_EQ(gm->GetLastPlayTime(), c.lastPlayTime);
  for (const auto& [key, value] : c.storedAfter) EXPECT_EQ(game.store().GetInt(key), value) << key;
}

// The first run sends Install while the play day is still 0, then counts day 1 and sends Active
// and SessionStart with it. Another start on a known date raises that date's count, 1 to 2, and
// sends SessionStart alone. The first start on a new date raises the play day, 3 to 4, adds
// Active, and leaves the old date's entry at 4.
INSTANTIATE_TEST_SUITE_P(
    Table, Bookkeeping,
    ::testing::Values(
        BookkeepingCase{"FirstRunEver", {}, 17, {},
                        {{"Install", "time,0,day,0"}, {"Active", "time,0,day,1"}, {"SessionStart", "time,0,day,1"}},
                        1, 1, {{"2024-05-17", 1}, {"PLAY_DAY", 1}}},
        BookkeepingCase{"SecondStartTheSameDay",
                        {{"GamePlayTime", 42}, {"PLAY_DAY", 1}, {"2024-05-17", 1}, {"LAST_PLAY_TIME", "638514000000000000"}},
                        17, {}, {{"SessionStart", "time,42,day,1"}}, 1, 2, {{"2024-05-17", 2}, {"PLAY_DAY", 1}},
                        638514000000000000},
        BookkeepingCase{"FirstStartOfANewDay",
                        {{"GamePlayTime", 300}, {"PLAY_DAY", 3}, {"2024-05-16", 4}},
                        17, {}, {{"Active", "time,300,day,4"}, {"SessionStart", "time,300,day,4"}}, 4, 1,
                        {{"2024-05-17", 1}, {"2024-05-16", 4}, {"PLAY_DAY", 4}}},
        // A store edited by hand still starts.
        BookkeepingCase{"UnreadableLastPlayTime", {{"PLAY_DAY", 1}, {"2024-05-17", 1}, {"LAST_PLAY_TIME", "soon"}},
                        17, {}, {{"SessionStart", "time,0,day,1"}}, 1, 2, {{"2024-05-17", 2}}},
        BookkeepingCase{"FocusRegainedAfterMidnight", {{"PLAY_DAY", 2}, {"2024-05-17", 1}}, 17, 18,
                        {{"SessionStart", "time,0,day,2"}}, 3, 1, {{"2024-05-18", 1}, {"2024-05-17", 2}, {"PLAY_DAY", 3}}},
        BookkeepingCase{"FocusRegainedTheSameDay", {{"PLAY_DAY", 2}, {"2024-05-17", 1}}, 17, 17,
                        {{"SessionStart", "time,0,day,2"}}, 2, 2, {{"2024-05-17", 2}, {"PLAY_DAY", 2}}},
        // Another launch already counted the new date: only the count is taken over.
        BookkeepingCase{"FocusRegainedOnADateAlreadyPlayed", {{"PLAY_DAY", 2}, {"2024-05-17", 1}, {"2024-05-18", 3}},
                        17, 18, {{"SessionStart", "time,0,day,2"}}, 2, 3, {{"2024-05-18", 3}, {"PLAY_DAY", 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerFocus, LosingFocusOnANewDateChangesNothing) {
  GameHarness game;
  game.device().SetLocalNow(2024, 5, 17, 23, 50);
  auto run = StartGame(game);
  // Ten minutes past midnight, but focus is going away. The date check belongs to regaining focus,
  // so the remembered date and the play day stay, and the new date gets no entry.
  game.device().SetLocalNow(2024, 5, 18, 0, 10);
  (*run)->SetApplicationFocus(false);
  EXPECT_EQ(GameManager::Instance()->_today, "2024-05-17");
  EXPECT_EQ(game.store().GetInt(PrefsKeys::PLAY_DAY), 1);
  EXPECT_FALSE(game.store().HasKey("2024-05-18"));
}

// --- play time ------------------------------------------------------------------------------

struct PlayTimeCase {
  const char* name;
  std::vector<double> frames;  // real seconds of each frame
  float timeScale;
  int seconds;   // play seconds counted
  float carried;  // towards the next one
};

class PlayTime : public ::testing::TestWithParam<PlayTimeCase> {};

// Each frame adds its real length to tempTime, and when that has reached 1, one second moves from
// it to the play time. A long frame is thus paid out over the frames that follow and no time is
// dropped.
TEST_P(PlayTime, OneSecondAFrameAtMostTheRestCarried) {
  const PlayTimeCase& c = GetParam();
  GameHarness game;
  game.store().SetInt(PrefsKeys::GamePlayTime, 100);
  auto run = StartGame(game);
  run->Step();  // the manager's first frame of zero length
  GameManager* gm = GameManager::Instance();
  // Clears a fraction that start-up may have left, so that the carried value depends on the listed
  // frames alone.
  gm->tempTime = 0;
  game::QuindleUtils::TimeScale(c.timeScale);
  // Noon gives the last play time a known value in ticks, different from the date the game started
  // with.
  game.device().SetLocalNow(2024, 5, 17, 12);
  for (double f : c.frames) run->StepFrame(f);

  EXPECT_EQ(gm->GetGamePlayTime(), 100 + c.seconds);
  EXPECT_EQ(gm->GetThisSessionTime(), c.seconds);
  EXPECT_FLOAT_EQ(gm->tempTime, c.carried);
  EXPECT_EQ(game.store().GetInt(PrefsKeys::GamePlayTime), 100 + c.seconds);
  const int64_t now = *engine::DateTime::Ticks(2024, 5, 17, 12);
  // The last play time is written together with a counted second. In UnderASecond nothing is
  // counted, so the key is still unset and the default "0" comes back.
  EXPECT_EQ(game.store().GetString(PrefsKeys::LAST_PLAY_TIME, "0"), c.seconds ? std::to_string(now) : "0");
}

// In LongFrameThenShortOnes, 2.5 counts one second and carries 1.5; adding 0.25 makes 1.75, which
// counts one and carries 0.75; adding 0.25 makes exactly 1, which counts the third and carries 0.
// The time scale plays no part: three half seconds at scale 0 still count one and carry 0.5.
INSTANTIATE_TEST_SUITE_P(Table, PlayTime,
                         ::testing::Values(PlayTimeCase{"LongFrame", {2.5}, 1, 1, 1.5f},
                                           PlayTimeCase{"LongFrameThenShortOnes", {2.5, 0.25, 0.25}, 1, 3, 0.0f},
                                           PlayTimeCase{"UnderASecond", {0.5, 0.25}, 1, 0, 0.75f},
                                           PlayTimeCase{"PausedTimeCounts", {0.5, 0.5, 0.5}, 0, 1, 0.5f},
                                           PlayTimeCase{"SlowMotionCountsRealTime", {0.75, 0.75}, 0.2f, 1, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- saving ------------------------------------------------------------------------------

TEST(GameManagerSaving, ThePlayerIsToldOnceWhenProgressCannotBeSavedAndNothingIsLost) {
  // The fault setting is global, so it is cleared however the test ends. Being declared first,
  // this guard is destroyed last, after the world and the harness.
  struct ClearFault {
    ~ClearFault() { engine::StorageFaults::Set(engine::StorageFault::None); }
  } clearFault;
  GameHarness game;
  // A disk fault needs a store that writes to disk. The file store is chosen before the game
  // starts, so start-up already uses it.
  game.UseFileStore();
  auto run = StartGame(game);
  run->StepSeconds(2);
  GameManager* gm = GameManager::Instance();
  // Counts this one message and leaves out whatever other tips were shown.
  auto toldCannotSave = [] {
    int n = 0;
    for (const std::string& t : game::TipSink::FlyTips()) n += t == "Progress cannot be saved";
    return n;
  };

  // The disk fills while no tip can show: the tip waits for a scene with the top canvas.
  engine::StorageFaults::Set(engine::StorageFault::DiskFull);
  // The play time is saved with each counted second, so three seconds bring several failing
  // writes.
  run->StepSeconds(3);
  EXPECT_FALSE(game.store().Healthy());
  EXPECT_EQ(toldCannotSave(), 0);
  run->LoadScene("Hub", [](engine::World& w, engine::Scene&) {
    w.CreateObject("CanvasTop", &w.CreateObject("Common")->transform());
  });
  // The canvas now exists and the waiting tip appears. Writes go on failing during these three
  // seconds, yet one tip stands for the whole outage.
  run->StepSeconds(3);
  EXPECT_EQ(toldCannotSave(), 1);

  // No call repairs the store: once the fault is gone, the ordinary saves of the next 1.5 seconds
  // succeed and make it healthy again.
  engine::StorageFaults::Set(engine::StorageFault::None);
  run->StepSeconds(1.5);
  EXPECT_TRUE(game.store().Healthy());
  // 2 + 3 + 3 + 1.5 seconds have been stepped, so at least 9 must be counted, those of the outage
  // included. Reading the file through a second store then shows that the total reached the disk.
  const int played = gm->GetGamePlayTime();
  EXPECT_GE(played, 9);
  EXPECT_EQ(engine::PrefsStore::OpenFile(game.dataDir().File("prefs.sqlite"))->GetInt(PrefsKeys::GamePlayTime), played);

  // A new outage is told again.
  engine::StorageFaults::Set(engine::StorageFault::DiskFull);
  run->StepSeconds(2);
  EXPECT_EQ(toldCannotSave(), 2);
}

// --- game state ----------------------------------------------------------------------------

struct StateCase {
  const char* name;
  std::vector<GameState> changes;
  std::vector<GameState> announced;
};

class StateChanges : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateChanges, RepeatsAreNotAnnounced) {
  const StateCase& c = GetParam();
  GameHarness game;
  auto run = StartGame(game);
  GameManager* gm = GameManager::Instance();
  std::vector<GameState> heard;
  gm->OnGameStateChange += game::Callback<GameState>(gm, [&heard](GameState s) { heard.push_back(s); });
  for (GameState s : c.changes) gm->ChangeGameState(s);
  EXPECT_EQ(heard, c.announced);
  // A row without changes would still be in the state a new world starts with, Prepare.
  EXPECT_EQ(GameManager::mGameState(), c.changes.empty() ? GameState::Prepare : c.changes.back());
  for (GameState s : c.announced)
    EXPECT_TRUE(run->log().Contains("ChangeGameState:" + game::EnumName(s))) << game::EnumName(s);
}

// A change to the state already held is dropped before the listeners hear of it. Prepare at the
// start is such a repeat; in ARun the second Success is swallowed, while the return to Prepare is
// announced.
INSTANTIATE_TEST_SUITE_P(
    Table, StateChanges,
    ::testing::Values(StateCase{"PlayingTwice", {GameState::Playing, GameState::Playing}, {GameState::Playing}},
                      StateCase{"PrepareAtTheStart", {GameState::Prepare}, {}},
                      StateCase{"ARun", {GameState::Playing, GameState::Success, GameState::Success, GameState::Prepare},
                                {GameState::Playing, GameState::Success, GameState::Prepare}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameManagerState, BelongsToTheWorldAndSurvivesSceneChanges) {
  GameHarness game;
  auto run = StartGame(game);
  GameManager::Instance()->ChangeGameState(GameState::Fail);
  run->LoadScene("Next", [](engine::World&, engine::Scene&) {});
  run->Step();
  EXPECT_EQ(GameManager::mGameState(), GameState::Fail);
  // mGameState is static but answers for the current world. The new world becomes current and
  // starts at Prepare, although the first one is still alive with Fail; a state kept in a plain
  // static would leak from one test into the next.
  auto other = std::make_unique<TestWorld>();
  EXPECT_EQ(GameManager::mGameState(), GameState::Prepare);
}

// --- pause -----------------------------------------------------------------------------------

enum class Op { Pause, Resume, SlowMotion };

struct PauseCase {
  const char* name;
  std::vector<Op> ops;
  float timeScale;
  // The fixed step follows the time scale as 0.02 times the scale: 0.2 gives 0.004 and a pause
  // gives 0.
  float fixedStep;
  bool paused;
};

class Pause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(Pause, NestsOnceAndResumesAtFullSpeed) {
  const PauseCase& c = GetParam();
  GameHarness game;
  auto run = StartGame(game);
  GameManager* gm = GameManager::Instance();
  for (Op op : c.ops) {
    if (op == Op::Pause) gm->GamePause();
    else if (op == Op::Resume) gm->GameResume();
    else game::QuindleUtils::TimeScale(0.2f);
  }
  EXPECT_FLOAT_EQ((*run)->time().timeScale(), c.timeScale);
  EXPECT_FLOAT_EQ((*run)->time().fixedDeltaTime(), c.fixedStep);
  EXPECT_EQ(gm->IsGamePause, c.paused);
}

// A pause is a flag, not a counter, so one resume undoes two pauses. A resume without a pause does
// nothing, and slow motion of 0.2 survives it. After a real pause the scale returns to 1, not to
// the 0.2 that was set before.
INSTANTIATE_TEST_SUITE_P(
    Table, Pause,
    ::testing::Values(PauseCase{"PauseTwiceResumeOnce", {Op::Pause, Op::Pause, Op::Resume}, 1, 0.02f, false},
                      PauseCase{"Paused", {Op::Pause}, 0, 0, true},
                      PauseCase{"ResumeWithoutPauseKeepsTheScale", {Op::SlowMotion, Op::Resume}, 0.2f, 0.004f, false},
                      PauseCase{"ResumeFromSlowMotionRunsAtFullSpeed", {Op::SlowMotion, Op::Pause, Op::Resume}, 1, 0.02f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// --- stage level ---------------------------------------------------------------------------

TEST(GameManagerLevels, LevelNamesAlternateAndTheLevelIsCached) {
  GameHarness game;
  auto run = StartGame(game);
  GameManager* gm = GameManager::Instance();
  // Odd levels use GameScene1 and even ones GameScene2.
  const std::vector<std::pair<int, std::string>> rows = {
      {1, "GameScene1"}, {2, "GameScene2"}, {3, "GameScene1"}, {4, "GameScene2"}, {5, "GameScene1"}};
  for (const auto& [level, name] : rows) {
    // -1 marks the level as not read yet. Without this reset the first row's level would be
    // returned for all the rows, because the cached value wins over the store.
    gm->currentStageLevel = -1;
    game.store().SetInt(PrefsKeys::StageLevel, level);
    EXPECT_EQ(gm->GetCurrentLevelName(), name) << level;
  }
  // The last row left 5 cached. Adding one gives 6 in the cache and in the store, so the two agree
  // until the direct write below.
  gm->AddStageLevel();
  EXPECT_EQ(gm->GetCurrentStageLevel(), 6);
  EXPECT_EQ(game.store().GetInt(PrefsKeys::StageLevel), 6);
  // Read once: a later write by someone else is not seen.
  game.store().SetInt(PrefsKeys::StageLevel, 9);
  EXPECT_EQ(gm->GetCurrentStageLevel(), 6);
}

}  // namespace
