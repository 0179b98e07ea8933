// The cleaning modes' manager, scene driver and goal: which row a level builds and pays
// from, each variant's keys and events, the target cut to the rubbish on the floor, scoring
// (once per piece, Success only while playing), and booking a collected run.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/CleanStageTemplate.h"
#include "game/data/tables/ConfigManager.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/CleanStageGenerator.h"
#include "game/stages/modes/clean/CleanStageManager.h"
#include "game/stages/modes/clean/ClearRubbishControl.h"
#include "game/stages/modes/clean/RubbishCreater.h"
#include "game/stages/modes/race/RaceScore.h"
#include "tests/support/combat/CleanRun.h"
#include "tests/support/combat/StickDriver.h"

#include <gtest/gtest.h>

namespace {

using game::CleanStageManager;
using game::CleanType;
using game::GameState;
using testing_support::CleanRun;

// The event's name must match in full, but params need only be the beginning of what was sent.
// Callers can check the stage number and leave open what follows, such as the time played.
bool Sent(CleanRun& r, const std::string& event, const std::string& params) {
  for (const auto& [e, p] : r.game.AnalyticsSent())
    if (e == event && p.rfind(params, 0) == 0) return true;
  return false;
}

// Gives the name of the generator's first child, the stage it built. Without a generator or a
// child it gives an empty string, which the tests read as nothing built.
std::string StageOf(CleanRun& r) {
  game::CleanStageGenerator* g = r.generator();
  if (!g) return "";
  for (engine::Transform* child : g->transform().children()) return child->object().name();
  return "";
}

// Rows of the test's own: "<variant><k>" builds stage k and pays k coins per chest.
struct OwnRows : ::testing::Test {
  // The table outlives a single run, so these rows are cleared before another test can meet them.
  void TearDown() override { game::ConfigManager::Reset(); }
  // Meant to be handed to CleanRun as its setup step, so that the rows are there when the run
  // picks its level. Rows(1, 0) gives "Clean1%^%Prefabs/Clean/%^%Clean_1%^%1,0,0,0%^%0,0,0,0".
  // Paying k coins for the first chest tells the rows apart.
  static void Rows(int clean, int sweeping) {
    game::ConfigManager::Initialize();
    std::string csv;
    // The separator goes before every row except the first, so the text neither begins nor ends
    // with an empty row.
    auto add = [&csv](const std::string& variant, int k) {
      csv += (csv.empty() ? "" : "%-%") + variant + std::to_string(k) + "%^%Prefabs/Clean/%^%" + variant + "_" + std::to_string(k) +
             "%^%" + std::to_string(k) + ",0,0,0%^%0,0,0,0";
    };
    for (int k = 1; k <= clean; ++k) add("Clean", k);
    for (int k = 1; k <= sweeping; ++k) add("Sweeping", k);
    game::CleanStageTemplate::SetSerializeCsv(csv);
  }
};

// With three rows per variant, levels 1 to 3 build and pay from their own row. Level 4 or 9 pays
// from the last row, 3, while its stage may be any of the variant's. Level 0 leaves the run as
// never played, which counts as level 1.
TEST_F(OwnRows, TheLevelPicksTheRowItBuildsAndPaysFrom) {
  struct Case {
    CleanType type;
    int level;  // 0: never played
    int paysFrom;
    bool randomStage;  // past the table: a random row's stage
  };
  for (const Case& c : {Case{CleanType::Clean, 0, 1, false}, Case{CleanType::Clean, 2, 2, false}, Case{CleanType::Sweeping, 3, 3, false},
                        Case{CleanType::Clean, 4, 3, true}, Case{CleanType::Sweeping, 9, 3, true}}) {
    const std::string variant = game::EnumName(c.type);
    SCOPED_TRACE(variant + " level " + std::to_string(c.level));
    CleanRun r(c.type, c.level, {}, [] { Rows(3, 3); });
    CleanStageManager* m = r.manager();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->CurrentStageConfig, nullptr);
    EXPECT_EQ(m->CurrentStageConfig->key, variant + std::to_string(c.paysFrom));
    EXPECT_EQ(game::GameData::Instance().CurrentGameType, c.type == CleanType::Clean ? game::GameType::Clean : game::GameType::Sweeping);
    EXPECT_EQ(game::GameManager::mGameState(), GameState::Playing);
    const std::string stage = StageOf(r);
    // The variant's prefix is checked for every case, since even a random stage must come from the
    // right variant. The exact name is known only while the level lies within the table.
    ASSERT_EQ(stage.rfind(variant + "_", 0), 0u) << stage;
    if (!c.randomStage) {
      EXPECT_EQ(stage, variant + "_" + std::to_string(c.paysFrom));
    }
    // The target is the goal's, cut to the rubbish of the stage built.
    EXPECT_GT(m->StageMaxCount, 0);
    // Nothing has been scored yet, so all of the target is still left.
    EXPECT_EQ(m->StageCount, m->StageMaxCount);
    // The event carries the level itself and not the row it pays from: level 9 sends 9 although
    // row 3 pays.
    EXPECT_TRUE(Sent(r, variant + "CleanStageStart", "stageNo," + std::to_string(c.level == 0 ? 1 : c.level)));
  }
}

// The Clean rows are there while Sweeping has none, so this also shows that one variant doesn't
// borrow the other's stages. The message must come exactly once.
TEST_F(OwnRows, AnEmptyVariantSaysSoBuildsNothingAndTheHomeButtonStillLeaves) {
  CleanRun r(CleanType::Sweeping, 2, {}, [] { Rows(2, 0); });
  EXPECT_EQ(StageOf(r), "");
  EXPECT_EQ(r.manager()->CurrentStageConfig, nullptr);
  int said = 0;
  for (const auto& line : r.world().log().lines()) said += line.text.find("Stage Config Error2") != std::string::npos;
  EXPECT_EQ(said, 1);
  EXPECT_NE(r.world()->Find("Common/UIRoot/CanvasUI/HomeBtn"), nullptr);
  // A further second of frames has to pass with no stage and no row in place.
  r.world().StepSeconds(1);
}

// A goal over placed pieces and spawners built in code: the target is the smaller of its
// cap and what lies on the floor.
TEST(CleanGoal, TheTargetIsCutToTheRubbishOnTheFloor) {
  // The placed pieces give 2 + 3 by their scores and the two spawners 10 each by their counts, 25
  // in all. A cap of 40 is cut to 25, while a cap of 20 is below that and stays.
  for (auto [cap, target] : {std::pair{40, 25}, std::pair{20, 20}}) {
    testing_support::TestWorld w;
    engine::SceneObject* stage = w.Create("Stage");
    engine::SceneObject* placed = w.Create("Rubbishs", &stage->transform());
    for (int score : {2, 3}) w.Create("Piece", &placed->transform())->AddComponent<game::RaceScore>()->score = score;
    for (int count : {10, 10}) {
      auto* s = w.Create("Spawner", &stage->transform())->AddComponent<game::RubbishCreater>();
      s->i_Count = count;
    }
    auto* goal = w.Create("Goal", &stage->transform())->AddComponent<game::ClearRubbishControl>();
    goal->go_Rubbishs = placed;
    // The cap has to be in place before InitRubbishCount, which compares it with the rubbish it
    // finds.
    goal->i_WinScore = cap;
    EXPECT_EQ(goal->InitRubbishCount(), target);
    EXPECT_EQ(goal->i_AllRubbish, 25);
  }
}

// With 2 left, a piece worth 3 takes the count to -1: it is not stopped at 0, the manager's count
// follows it, and anything at or below 0 wins.
TEST(CleanScoring, APieceScoresOnceAndTheLastOneWinsAndEndsTheTouch) {
  CleanRun r;
  game::ClearRubbishControl* goal = r.goal();
  ASSERT_NE(goal, nullptr);
  r.ScoreDownTo(2);
  ASSERT_EQ(goal->i_WinScore, 2);
  game::JoystickControl* js = game::JoystickControl::Instance();
  ASSERT_NE(js, nullptr);
  testing_support::StickDriver stick(r.world(), *js);
  stick.Hold({0, 80});
  // The drag must be under way before the win. Otherwise the last check, that the touch has ended,
  // would hold without the win having done anything.
  ASSERT_TRUE(js->IsDrag());
  r.DropPiece(3);
  r.world().Step(2);
  EXPECT_EQ(goal->i_WinScore, -1);
  EXPECT_EQ(r.manager()->StageCount, -1);
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Success);
  EXPECT_FALSE(js->IsDrag());
}

// The piece scores on its first way in, is lifted 5 above the hole and then set 2 below it, so it
// enters the goal a second time. The count must not move again.
TEST(CleanScoring, BouncingBackInCountsNothingAndThePieceGoesThreeSecondsLater) {
  CleanRun r;
  game::ClearRubbishControl* goal = r.goal();
  const int before = goal->i_WinScore;
  engine::SceneObject* piece = r.DropPiece(1);
  r.world().Step(2);
  EXPECT_EQ(goal->i_WinScore, before - 1);
  // Out of the goal and back in, within the 3 s.
  piece->GetComponent<engine::Rigidbody>()->SetPosition(r.Hole() + engine::Vec3(0, 5, 0));
  r.world().Step(2);
  piece->GetComponent<engine::Rigidbody>()->SetPosition(r.Hole() + engine::Vec3(0, -2, 0));
  r.world().Step(2);
  EXPECT_EQ(goal->i_WinScore, before - 1);
  // The piece is destroyed within the next waits, so it is watched through a Ref. A handful of
  // frames have passed since it scored: 2.7 s more stays just short of the 3 s, and another 0.4 s
  // goes past them.
  const engine::Ref<engine::SceneObject> ref(piece);
  r.world().StepSeconds(2.7);
  EXPECT_TRUE(ref.Get());
  r.world().StepSeconds(0.4);
  EXPECT_FALSE(ref.Get());
}

// The state is set to Fail before any scoring. The goal still counts down to its target, but
// reaching it must not turn the result into a win.
TEST(CleanScoring, ALatePieceAfterAFailLeavesTheFail) {
  CleanRun r;
  game::GameManager::Instance()->ChangeGameState(GameState::Fail);
  r.ScoreDownTo(0);
  EXPECT_LE(r.goal()->i_WinScore, 0);
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Fail);
}

// StageFinish is called directly, without going through the result panel, and its second argument
// comes back in the event as isDouble. Both the variant just played and the other one are checked,
// so a key shared between them would fail.
TEST(CleanBooking, EachVariantKeepsItsOwnLevelFinishTimeAndEvents) {
  for (CleanType t : {CleanType::Clean, CleanType::Sweeping}) {
    const std::string variant = game::EnumName(t);
    SCOPED_TRACE(variant);
    CleanRun r(t, 4);
    // The time is sent in whole seconds, so 7.5 s gives stageTime,7, and the half second keeps the
    // check clear of a change of second.
    r.world().StepSeconds(7.5);
    r.manager()->StageFinish(t, true);
    EXPECT_EQ(engine::Prefs::GetInt("CleanStageLevel" + variant, 1), 5);
    const std::string other = t == CleanType::Clean ? "Sweeping" : "Clean";
    // The defaults passed here, 1 for the level and an empty string for the time, are what an
    // unwritten key gives back. Seeing them shows that the other variant's keys were left alone.
    EXPECT_EQ(engine::Prefs::GetInt("CleanStageLevel" + other, 1), 1);
    EXPECT_NE(engine::Prefs::GetString("LastFinishTime_" + variant, ""), "");
    EXPECT_EQ(engine::Prefs::GetString("LastFinishTime_" + other, ""), "");
    EXPECT_TRUE(Sent(r, variant + "CleanStageFinish", "stageNo,4"));
    // Time and doubling must be found together in one finish event. They are searched for anywhere
    // in the text, because the stage number stands at its front.
    bool timed = false;
    for (const auto& [e, p] : r.game.AnalyticsSent())
      timed = timed || (e == variant + "CleanStageFinish" && p.find("stageTime,7") != std::string::npos && p.find("isDouble,True") != std::string::npos);
    EXPECT_TRUE(timed);
    EXPECT_TRUE(game::GameData::Instance().IsGameProcessFinish("Process_FinishFirstStage"));
    EXPECT_EQ(game::GameData::Instance().GetGameStatus(t == CleanType::Clean ? game::GameType::Clean : game::GameType::Sweeping),
              game::GameStatus::Unlocked);
  }
}

}  // namespace
