// The Crazy manager: which row each battle mode builds and what its enemies read, the run's
// clock, and the one booking of a run (levels, city, today's windows, events) for every
// battle mode, outcome, city state and window.
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/IStageManager.h"
#include "game/stages/modes/crazy/CrazyStageManager.h"
#include "game/stages/modes/crazy/CrazyStageSO.h"
#include "tests/support/SaveStoreFixture.h"

namespace {

using game::CrazyBattleMode;
using game::CrazyStageManager;
using game::EnemyDifficulty;

// key path prefab difficult resourceLV difficultBossAtt difficultBossHP difficultAtt difficultHP coin diamond card
constexpr const char* kCityRows = "1%^%Prefabs/CrazyTest/%^%Level%^%1%^%2%^%3%^%4%^%5%^%6%^%100%^%10%^%1%-%"
                                  "2%^%Prefabs/CrazyTest/%^%Level%^%2%^%3%^%4%^%5%^%6%^%7%^%200%^%20%^%2";
// Cells are parted by %^% and rows by %-%. Row 3 names the template Missing, for which the fixture
// registers no asset, so an outside run at level 3 finds its row and then fails on the prefab.
constexpr const char* kOutRows = "1%^%Prefabs/CrazyTest/%^%Level%^%11%^%12%^%13%^%14%^%15%^%16%^%110%^%11%^%3%-%"
                                 "2%^%Prefabs/CrazyTest/%^%Level%^%21%^%22%^%23%^%24%^%25%^%26%^%210%^%21%^%4%-%"
                                 "3%^%Prefabs/CrazyTest/%^%Missing%^%31%^%0%^%0%^%0%^%0%^%0%^%0%^%0%^%0";
constexpr const char* kSimulateRows = "2%^%Prefabs/CrazyTest/%^%Level%^%41%^%42%^%43%^%44%^%45%^%46%^%410%^%41%^%5";
constexpr const char* kLevel = R"({"name": "Level", "components": [{"type": "CrazyStageLevelConfig", "stageTime": 2}]})";

class CrazyRun : public save_store_test::SaveStoreTest {
 protected:
  CrazyRun() {
    Table("CrazyStageTemplate", kCityRows);
    Table("CrazyStageOutTemplate", kOutRows);
    Table("CrazyStageSimulateTemplate", kSimulateRows);
    Asset("Prefabs/CrazyTest/Level", kLevel);
    Asset("Config/CrazyStageSO", R"({"CardInfos": []})");
    // Drops a CrazyStageSO that an earlier test may have left loaded, so the next Instance() call
    // starts over with the empty pool registered above.
    game::CrazyStageSO::ResetInstance();
    // The level's clock follows the game state: the game manager is made now, and the test's
    // analytics, log and clock are put back over what it installs.
    world_.Create("GameManager")->AddComponent<game::GameManager>();
    game::AnalyticsSink::SetCurrent(&analytics_);
    engine::Log::SetEnabled(true);
    // Ten in the morning lies outside the windows, so a test that needs an open one has to move
    // the clock itself.
    SetTrustedNow(At(2024, 5, 1, 10, 0));
    manager = world_.Create("CrazyStageManager")->AddComponent<CrazyStageManager>();
    root = world_.Create("CrazyStageGenerator");
    // Simulate and outside runs at level 2, the city's at 1.
    store().SetInt(CrazyStageManager::kStageLevelKey, 2);
  }
  ~CrazyRun() override { game::CrazyStageSO::ResetInstance(); }

  // The mode and the window are fields of the manager, not arguments, so they are set before
  // CreateStage picks the row. The result is null when the row or its prefab can't be had.
  engine::SceneObject* Build(CrazyBattleMode mode, int timeRangeNo = 0) {
    manager->CrazyBattleMode = mode;
    manager->TimeRangeNo = timeRangeNo;
    return manager->CreateStage(*root);
  }
  // "name key=value ..." of the last event, without the play time and day.
  std::string Last() const {
    if (sent().empty()) return "";
    const auto& e = sent().back();
    std::string out = e.name;
    for (const auto& [k, v] : e.parameters)
      if (k != "time" && k != "day") out += " " + k + "=" + v.Text();
    return out;
  }
  void At1230() {
    device_.SetLocalNow(2024, 5, 1, 12, 30, 0);
    SetTrustedNow(At(2024, 5, 1, 12, 30));
  }

  CrazyStageManager* manager = nullptr;
  engine::SceneObject* root = nullptr;
};

TEST_F(CrazyRun, EachModeBuildsItsRowAndItsEnemiesReadItsOffsets) {
  struct Case {
    CrazyBattleMode mode;
    int stageNo;
    const char* key;
    EnemyDifficulty difficulty;
    int coin;
  };
  // The city run is at level 1 of its own key and hands on all six offsets of row 1. The other two
  // are at level 2 and hand on just the first: outside row 2 holds 21 to 26, yet the enemies read
  // 21 and then five zeros.
  for (const Case& c : {Case{CrazyBattleMode::CityDefense, 1, "1", {1, 2, 3, 4, 5, 6}, 100},
                        Case{CrazyBattleMode::OutsideDefense, 2, "2", {21, 0, 0, 0, 0, 0}, 210},
                        Case{CrazyBattleMode::Simulate, 2, "2", {41, 0, 0, 0, 0, 0}, 410}}) {
    SCOPED_TRACE(game::EnumName(c.mode));
    // A card in the hand and a game type of None are set before the build, so the checks below can
    // tell that the build itself emptied the hand and set the type.
    game::CrazyStageSO::Instance().AddCardToHand({game::CrazyStageSO::CardType::Weapon, game::RoleType::None, game::LootObject::Pistol, 1});
    game::GameData::Instance().CurrentGameType = game::GameType::None;
    ASSERT_NE(Build(c.mode), nullptr);
    EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::CrazyStage);
    EXPECT_TRUE(game::CrazyStageSO::Instance().GetHandCard().empty());
    EXPECT_EQ(manager->CurrentStageNo, c.stageNo);
    ASSERT_TRUE(manager->CurrentStageConfig);
    EXPECT_EQ(manager->CurrentStageConfig->key, c.key);
    EXPECT_EQ(manager->CurrentStageConfig->coin, c.coin);
    EnemyDifficulty d;
    ASSERT_TRUE(game::IStageManager::Instance().GetCurrentStageDifficulty(d));
    EXPECT_EQ((std::vector<int>{d.difficult, d.resourceLV, d.difficultBossAtt, d.difficultBossHP, d.difficultAtt, d.difficultHP}),
              (std::vector<int>{c.difficulty.difficult, c.difficulty.resourceLV, c.difficulty.difficultBossAtt,
                                c.difficulty.difficultBossHP, c.difficulty.difficultAtt, c.difficulty.difficultHP}));
    EXPECT_FLOAT_EQ(manager->StageTime, 2);
    EXPECT_EQ(Last(), "CrazyStageStart stageNo=" + std::to_string(c.stageNo));
  }
}

TEST_F(CrazyRun, AMissingRowOrTemplateBuildsNothingAndLeavesNothingOfTheLastRun) {
  // A good run comes first, so there is a config, a clock of 2 and a difficulty that the failed
  // builds have to wipe.
  ASSERT_NE(Build(CrazyBattleMode::OutsideDefense), nullptr);
  for (int level : {9, 3}) {  // no row; a row whose template is missing
    SCOPED_TRACE(level);
    store().SetInt(CrazyStageManager::kStageLevelKey, level);
    // Forgets the level the manager holds, so the build goes by the one just stored; the error
    // text must carry that number, 9 and then 3.
    manager->currentStageLevel = -1;
    EXPECT_EQ(Build(CrazyBattleMode::OutsideDefense), nullptr);
    EXPECT_TRUE(log().Contains("Crazy Stage Config Error" + std::to_string(level)));
    EXPECT_FALSE(manager->CurrentStageConfig);
    EXPECT_EQ(manager->StageTime, 0);
    EnemyDifficulty d;
    EXPECT_FALSE(game::IStageManager::Instance().GetCurrentStageDifficulty(d));
    // Leaving a run that was never built costs the city nothing.
    manager->StageFail(true);
    EXPECT_EQ(data().GetCityHp(), 3);
    // rfind from position 0 is a prefix test: the last event is still a start, so the StageFail
    // above sent no give-up event.
    EXPECT_EQ(Last().rfind("CrazyStageStart", 0), 0u);
  }
}

TEST_F(CrazyRun, TheClockRunsOnlyInsideTheFightAndStopsAtZero) {
  ASSERT_NE(Build(CrazyBattleMode::Simulate), nullptr);
  world_.StepSeconds(1);
  EXPECT_FLOAT_EQ(manager->StageTime, 2);
  // The second call must neither refill the clock nor make it run twice as fast: 1.5 seconds of
  // fight leave 0.5, within a tolerance for the frame steps.
  manager->StartSurvive();
  manager->StartSurvive();
  world_.StepSeconds(1.5);
  EXPECT_NEAR(manager->StageTime, 0.5, 0.02);
  // Just 0.5 is left when these 2 seconds begin, so a clock without a floor would read -1.5.
  // Reaching zero doesn't end the fight; EndSurvive does.
  world_.StepSeconds(2);
  EXPECT_EQ(manager->StageTime, 0);
  EXPECT_TRUE(manager->IsInSurvive);
  manager->EndSurvive();
  EXPECT_FALSE(manager->IsInSurvive);
}

TEST_F(CrazyRun, ARunBooksOnceAndARetriedCityDefenceWinsTheCityBack) {
  At1230();
  ASSERT_NE(Build(CrazyBattleMode::CityDefense), nullptr);
  data().SetCityHp(0);
  // The first of the three calls books the loss. Were the later ones booked too, StageFinish would
  // mend the city and StageFail(true) would send a CrazyGiveup event last.
  manager->StageFail(false);
  manager->StageFinish();
  manager->StageFail(true);
  EXPECT_TRUE(data().CheckCityBroken(true));
  // A window reads 1 when won, -1 when lost and 0 when it has no result.
  EXPECT_EQ(data().GetFinishTimeRangeState(0), -1);
  EXPECT_EQ(Last(), "CityDefenseFail stageNo=1");

  // Retried and won: the city stands whole again and its repair countdown is gone.
  ASSERT_NE(Build(CrazyBattleMode::CityDefense), nullptr);
  // A new build allows one booking again. The doubled win must count once: the city level goes
  // from 1 to 2, not 3. The finish event carries the raised level, while the fail event above
  // carried the level played.
  manager->StageFinish();
  manager->StageFinish();
  EXPECT_FALSE(data().CheckCityBroken(true));
  EXPECT_EQ(data().GetCityHp(), 3);
  EXPECT_EQ(store().GetInt(CrazyStageManager::kCityStageLevelKey), 2);
  EXPECT_EQ(Last(), "CityDefenseFinish stageNo=2");
}

// An evening run that ends after midnight books the window it was started for, on its day.
TEST_F(CrazyRun, AnOutsideRunPastMidnightBooksItsWindowsDay) {
  for (bool won : {true, false}) {
    SCOPED_TRACE(won);
    // The first pass wins and raises the stored level to 3, whose template is missing; putting the
    // level back to 2 lets the second pass build.
    manager->currentStageLevel = 2;
    SetTrustedNow(At(2024, 5, 1, 20, 55));
    ASSERT_NE(Build(CrazyBattleMode::OutsideDefense, 1), nullptr);
    // The run carries its own day. The result is stored under this date followed by the window
    // number, so window 1 gives the key 2024-05-011.
    manager->TimeRangeDate = "2024-05-01";
    SetTrustedNow(At(2024, 5, 2, 0, 3));
    won ? manager->StageFinish() : manager->StageFail(false);
    EXPECT_EQ(store().GetInt("2024-05-011"), won ? 1 : -1);
    EXPECT_FALSE(store().HasKey("2024-05-021"));
    store().DeleteKey("2024-05-011");
  }
}

enum class Outcome { Won, Lost, GaveUp };
// None leaves the clock at 10:00, Open moves it to 12:30, and OpenPlayed also records a win for
// window 0 before the run.
enum class Window { None, Open, OpenPlayed };

struct BookCase {
  const char* name;
  CrazyBattleMode mode;
  Outcome outcome;
  int hp;
  bool broken;
  Window window;
  // after
  int hpAfter;
  bool brokenAfter;
  int window0;  // today's result of the 12:00 window
  int crazyLevel, cityLevel;
  const char* event;
};
void PrintTo(const BookCase& c, std::ostream* os) { *os << c.name; }

class CrazyBooking : public CrazyRun, public ::testing::WithParamInterface<BookCase> {};

TEST_P(CrazyBooking, BooksTheRunByModeOutcomeCityAndWindow) {
  const BookCase& c = GetParam();
  if (c.window != Window::None) At1230();
  if (c.window == Window::OpenPlayed) data().FinishCurrentTimeRange(0, true);
  data().SetCityHp(c.hp);
  if (c.broken) data().CityBroken();
  ASSERT_NE(Build(c.mode, 0), nullptr);
  // The setup may raise events of its own, so the list is emptied here and the count at the end
  // covers the booking alone.
  events().clear();
  switch (c.outcome) {
    case Outcome::Won: manager->StageFinish(); break;
    case Outcome::Lost: manager->StageFail(false); break;
    case Outcome::GaveUp: manager->StageFail(true); break;
  }
  EXPECT_EQ(data().GetCityHp(), c.hpAfter);
  EXPECT_EQ(data().CheckCityBroken(true), c.brokenAfter);
  EXPECT_EQ(data().GetFinishTimeRangeState(0), c.window0);
  EXPECT_EQ(data().GetFinishTimeRangeState(1), 0);
  EXPECT_EQ(store().GetInt(CrazyStageManager::kStageLevelKey), c.crazyLevel);
  EXPECT_EQ(store().GetInt(CrazyStageManager::kCityStageLevelKey, 1), c.cityLevel);
  EXPECT_EQ(Last(), c.event);
  const bool won = c.outcome == Outcome::Won;
  const bool outsideOrCity = c.mode != CrazyBattleMode::Simulate;
  EXPECT_EQ(store().HasKey(game::PrefsKeys::LAST_OUTSIDE_DEFENSE_TIME), outsideOrCity);
  EXPECT_EQ(store().HasKey("LastFinishTime_CrazyStage"), won);
  if (won) {
    EXPECT_EQ(store().GetInt("Status_CrazyStage"), static_cast<int>(game::GameStatus::Unlocked));
  }
  // A city run raises the event once when it is lost or given up, but on a win only if there was a
  // broken city to mend: CityWonMendsABrokenCity expects 1, CityWonMarksTheOpenWindow 0.
  EXPECT_EQ(std::count(events().begin(), events().end(), "EVENT_CITYSTATUS_CHANGE"),
            (c.mode == CrazyBattleMode::CityDefense && (!won || c.broken)) ? 1 : 0);
}

using M = CrazyBattleMode;
using O = Outcome;
using W = Window;
// Outside runs change the health by one, kept within 0 and 3, and book the window number they were
// built with even when the clock is at 10:00. City runs set the health to 3 or 0 and mark a window
// only if one is open and has no result yet: CityGivenUp leaves the earlier win at 1. Simulate
// runs leave health, windows and levels as they were.
INSTANTIATE_TEST_SUITE_P(
    Crazy, CrazyBooking,
    ::testing::Values(
        BookCase{"SimulateWonChangesNothing", M::Simulate, O::Won, 2, false, W::Open, 2, false, 0, 2, 1, "SimulateFinish stageNo=2"},
        BookCase{"SimulateLost", M::Simulate, O::Lost, 1, false, W::Open, 1, false, 0, 2, 1, "SimulateFail stageNo=2"},
        BookCase{"SimulateGivenUp", M::Simulate, O::GaveUp, 3, false, W::None, 3, false, 0, 2, 1, "CrazyGiveup stageNo=2 BattleMode=Simulate"},
        BookCase{"OutsideWonRestoresOne", M::OutsideDefense, O::Won, 2, false, W::Open, 3, false, 1, 3, 1, "OutsideDefenseFinish stageNo=3"},
        BookCase{"OutsideWonStaysAtThree", M::OutsideDefense, O::Won, 3, false, W::Open, 3, false, 1, 3, 1, "OutsideDefenseFinish stageNo=3"},
        BookCase{"OutsideWonAfterItsWindow", M::OutsideDefense, O::Won, 1, false, W::None, 2, false, 1, 3, 1, "OutsideDefenseFinish stageNo=3"},
        BookCase{"OutsideLostToZero", M::OutsideDefense, O::Lost, 1, false, W::Open, 0, false, -1, 2, 1, "OutsideDefenseFail stageNo=2"},
        BookCase{"OutsideLostAtZero", M::OutsideDefense, O::Lost, 0, false, W::Open, 0, false, -1, 2, 1, "OutsideDefenseFail stageNo=2"},
        BookCase{"OutsideGivenUpLikeALoss", M::OutsideDefense, O::GaveUp, 2, false, W::Open, 1, false, -1, 2, 1,
                 "CrazyGiveup stageNo=2 BattleMode=OutsideDefense"},
        BookCase{"CityWonMarksTheOpenWindow", M::CityDefense, O::Won, 0, false, W::Open, 3, false, 1, 2, 2, "CityDefenseFinish stageNo=2"},
        BookCase{"CityWonWithNoWindowOpen", M::CityDefense, O::Won, 0, false, W::None, 3, false, 0, 2, 2, "CityDefenseFinish stageNo=2"},
        BookCase{"CityWonLeavesAPlayedWindow", M::CityDefense, O::Won, 0, false, W::OpenPlayed, 3, false, 1, 2, 2, "CityDefenseFinish stageNo=2"},
        BookCase{"CityWonMendsABrokenCity", M::CityDefense, O::Won, 0, true, W::None, 3, false, 0, 2, 2, "CityDefenseFinish stageNo=2"},
        BookCase{"CityLostBreaksItAndMarksTheWindow", M::CityDefense, O::Lost, 0, false, W::Open, 0, true, -1, 2, 1, "CityDefenseFail stageNo=1"},
        BookCase{"CityLostWithNoWindowOpen", M::CityDefense, O::Lost, 2, false, W::None, 0, true, 0, 2, 1, "CityDefenseFail stageNo=1"},
        BookCase{"CityGivenUp", M::CityDefense, O::GaveUp, 0, false, W::OpenPlayed, 0, true, 1, 2, 1, "CrazyGiveup stageNo=1 BattleMode=CityDefense"}),
    [](const ::testing::TestParamInfo<BookCase>& i) { return std::string(i.param.name); });

}  // namespace
