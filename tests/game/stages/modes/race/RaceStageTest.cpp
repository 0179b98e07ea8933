// The Race manager and scene driver: which row a level builds and pays from, the progress
// bar's ends, and booking a finished race (and nothing for a race given up).
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/DateUtils.h"
#include "game/stages/modes/race/RaceStageGenerator.h"
#include "game/ui/buttons/HomeBtn.h"
#include "game/stages/modes/race/RaceStageManager.h"
#include "tests/support/combat/RaceRun.h"

#include <gtest/gtest.h>

namespace {

using game::RaceStageManager;
using game::RaceStageTemplate;
using testing_support::RaceRun;

// Rows of the test's own: key n builds track n, with a maximum of 100 n.
struct OwnRows : ::testing::Test {
  // The made-up rows must not stay in the table for the tests after this one.
  void TearDown() override { game::ConfigManager::Reset(); }
  static void Rows(int n) {
    game::ConfigManager::Initialize();
    // Rows are joined by their own separator, left out before the first. Row 2 has the track
    // Race_2, the coins 2,0,0,0 and a maximum of 200, so one key can be recognised in each of
    // these values. For n = 0 the text stays empty, which stands for a table without rows.
    std::string csv;
    for (int k = 1; k <= n; ++k)
      csv += (csv.empty() ? "" : "%-%") + std::to_string(k) + "%^%Prefabs/Race/%^%Race_" + std::to_string(k) + "%^%" +
             std::to_string(k) + ",0,0,0%^%0,0,0,0%^%0,0,0,0%^%" + std::to_string(100 * k) + "%^%RaceTaxi";
    RaceStageTemplate::SetSerializeCsv(csv);
  }
};

std::string TrackOf(RaceRun& r) {
  game::RaceStageGenerator* g = r.generator();
  if (!g) return "";
  // Returns on the first pass, so this is the name of the generator's first child; without
  // children the result is an empty string.
  for (engine::Transform* child : g->transform().children()) return child->object().name();
  return "";
}

bool Sent(RaceRun& r, const std::string& event, const std::string& params) {
  for (const auto& [e, p] : r.game.AnalyticsSent())
    if (e == event && p.rfind(params, 0) == 0) return true;
  return false;
}

TEST_F(OwnRows, TheLevelPicksTheRowItBuildsAndPaysFrom) {
  struct Case {
    int level;          // 0: never raced
    int paysFrom;       // the row key rewards and cars come from
    bool randomTrack;   // past the table: a random row's track and maximum
  };
  // With three rows, level 0 counts as level 1, levels 1 to 3 have a row of their own, and levels
  // 4 and 9 are paid from the last row, 3.
  for (const Case& c : {Case{0, 1, false}, Case{2, 2, false}, Case{3, 3, false}, Case{4, 3, true}, Case{9, 3, true}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    RaceRun r(c.level, {}, [] { Rows(3); });
    RaceStageManager* m = r.manager();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->CurrentStageConfig, nullptr);
    EXPECT_EQ(m->CurrentStageConfig->key, std::to_string(c.paysFrom));
    EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::Race);
    EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
    const std::string track = TrackOf(r);
    // Checked before the number is cut out: "Race_" has five characters, so substr(5) leaves "2"
    // of "Race_2", and stoi would throw on a name without digits.
    ASSERT_EQ(track.rfind("Race_", 0), 0u) << track;
    const int built = std::stoi(track.substr(5));
    // The bar's maximum is the built row's, whatever row pays.
    EXPECT_EQ(m->StageMaxScore, 100 * built);
    if (!c.randomTrack) {
      EXPECT_EQ(built, c.paysFrom);
    }
    EXPECT_EQ(m->StageScore, 0);
    // The event carries the level being played and not the key of the row that pays: level 9 is
    // reported as 9, although row 3 pays.
    EXPECT_TRUE(Sent(r, "RaceStageStart", "stageNo," + std::to_string(c.level == 0 ? 1 : c.level)));
  }
}

TEST_F(OwnRows, AnEmptyTableBuildsNothingAndStillPlays) {
  RaceRun r(2, {}, [] { Rows(0); });
  EXPECT_TRUE(r.world().log().Contains("Stage Config Error2"));
  EXPECT_EQ(TrackOf(r), "");
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
  // With no track built, both ends of the bar stay at zero.
  EXPECT_EQ(r.generator()->startPoint, 0);
  EXPECT_EQ(r.generator()->endPoint, 0);
}

TEST(RaceBar, RunsFromTheBattleExitToTheFinishLineClamped) {
  RaceRun r(1);
  game::RaceStageGenerator* g = r.generator();
  ASSERT_NE(g, nullptr);
  // Track 1: start part from -8, battle part 12..42, two race parts of 100, the finish at 242.
  EXPECT_FLOAT_EQ(g->startPoint, 42);
  EXPECT_FLOAT_EQ(g->endPoint, 242);
  struct Case {
    float z, value;
  };
  // The bar spans 242 - 42 = 200, so z 142 is 100 / 200 = 0.5. Positions before the start give 0
  // and those past the finish give 1.
  for (const Case& c : {Case{0, 0}, Case{42, 0}, Case{142, 0.5f}, Case{242, 1}, Case{400, 1}}) EXPECT_FLOAT_EQ(g->Progress(c.z), c.value) << c.z;
  // A bar without length would divide by zero; the progress is then 0, even for a position beyond
  // both ends.
  g->endPoint = g->startPoint;
  EXPECT_EQ(g->Progress(100), 0);
}

TEST(RaceBooking, EachFinishedRaceRaisesTheLevelOnceAndStampsItsTime) {
  RaceRun r(1);
  // Starting at zero makes the first round require a real stamp, and the second a later one.
  int64_t previous = 0;
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    if (run == 2) {
      // The old run has to be gone before the next is made. The harness stays, so the saved level
      // carries over, and moving the device's clock by an hour makes the second stamp differ from
      // the first.
      r.run.reset();
      r.game.device().AdvanceSeconds(3600);
      r.run = r.game.NewRun();
      r.run->LoadScene("Race");
      r.run->Step();
    }
    RaceStageManager* m = r.manager();
    ASSERT_EQ(m->GetCurrentStageLevel(), run);
    // The event gives whole seconds, so 4.5 s of racing is reported as 4.
    r.world().StepSeconds(4.5);
    m->StageFinish(run == 2);
    EXPECT_EQ(engine::Prefs::GetInt("RaceStageLevel"), run + 1);
    EXPECT_EQ(m->GetCurrentStageLevel(), run + 1);
    EXPECT_EQ(game::GameData::Instance().GetGameStatus(game::GameType::Race), game::GameStatus::Unlocked);
    EXPECT_EQ(engine::Prefs::GetInt("Process_FinishFirstStage"), 1);
    const int64_t stamp = game::DateUtils::GetTimeByKey("LastFinishTime_Race");
    EXPECT_GT(stamp, previous);
    previous = stamp;
    EXPECT_TRUE(Sent(r, "RaceStageFinish", "stageNo," + std::to_string(run) + ",stageTime,4,isDouble," + (run == 2 ? "True" : "False")));
  }
}

TEST(RaceBooking, LeavingByTheHomeButtonBooksNothing) {
  RaceRun r(3);
  ASSERT_TRUE(r.TakeCar());
  r.world().StepSeconds(2);
  // The dialog's yes.
  game::HomeBtn::Confirm();
  // Leaves time for a delayed booking to show up before the saved values are read.
  r.world().StepSeconds(3);
  EXPECT_EQ(engine::Prefs::GetInt("RaceStageLevel"), 3);
  // Checks for the key itself: a finished race would have written its time, so its absence shows
  // that nothing was booked.
  EXPECT_FALSE(engine::Prefs::HasKey("LastFinishTime_Race"));
}

}  // namespace
