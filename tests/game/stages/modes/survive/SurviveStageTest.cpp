// The Survive manager and scene driver: today's level and the arena it builds, the clock from
// the first fighting part to Success, a lost run staying lost, booking a collected run, and
// giving up by the home button.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefsStore.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/data/tables/ConfigManager.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/survive/SurviveStageGenerator.h"
#include "game/stages/modes/survive/SurviveSuccessPanel.h"
#include "game/data/tables/StageTemplate.h"
#include "game/stages/IStageManager.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/ui/buttons/HomeBtn.h"
#include "tests/support/combat/SurviveRun.h"

#include <gtest/gtest.h>

namespace {

using game::GameState;
using game::SurviveStageManager;
using testing_support::SurviveRun;

GameState State() { return game::GameManager::mGameState(); }
void SetState(GameState s) { game::GameManager::Instance()->ChangeGameState(s); }

bool Sent(SurviveRun& r, const std::string& event, const std::string& params) {
  for (const auto& [e, p] : r.game.AnalyticsSent())
    if (e == event && p.rfind(params, 0) == 0) return true;
  return false;
}

TEST(SurviveLevel, IsThePlayDayUpToFifty) {
  SurviveRun r(1);
  SurviveStageManager* m = r.manager();
  ASSERT_NE(m, nullptr);
  for (const auto& [day, level] : {std::pair{1, 1}, {2, 2}, {50, 50}, {60, 50}}) {
    game::GameManager::Instance()->playDay = day;
    EXPECT_EQ(m->GetCurrentStageLevel(), level) << "day " << day;
    // The mode status reads the same level.
    EXPECT_EQ(game::GameDataLinks::SurviveStageLevel(), level);
  }
}

TEST(SurviveStage, TodaysArenaIsBuiltAndTheHeroStandsInItsStartPart) {
  SurviveRun r(2);
  SurviveStageManager* m = r.manager();
  ASSERT_NE(m->CurrentStageConfig, nullptr);
  EXPECT_EQ(m->CurrentStageNo, 2);
  EXPECT_EQ(m->CurrentStageConfig->key, "2");
  EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::SurviveStage);
  EXPECT_EQ(State(), GameState::Prepare);
  EXPECT_FALSE(m->IsInSurvive);
  EXPECT_EQ(m->levelParts.size(), 2u);
  game::LevelPart* start = r.Part("Start");
  ASSERT_NE(start, nullptr);
  const engine::Vec3 stand = start->logicWallControl->standPointTrans->position();
  const engine::Vec3 at = r.hero()->transform().position();
  EXPECT_NEAR(at.x, stand.x, 0.01);
  EXPECT_NEAR(at.z, stand.z, 0.01);
  EXPECT_TRUE(Sent(r, "SurviveStageStart", "stageNo,2"));
}

struct OwnRows : ::testing::Test {
  void TearDown() override { game::ConfigManager::Reset(); }
};

TEST_F(OwnRows, NoRowOrNoStageObjectBuildsNothingAndTheSceneRuns) {
  struct Case {
    const char* name;
    std::string csv;
  };
  const Case cases[] = {
      {"no row", "7%^%Prefabs/Survive/%^%Survive_7%^%0%^%0%^%0%^%0%^%0%^%0%^%0,0,0,0%^%1,2,3,4%^%60"},
      {"no stage object", "1%^%Prefabs/Survive/%^%Nowhere%^%0%^%0%^%0%^%0%^%0%^%0%^%0,0,0,0%^%1,2,3,4%^%60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::ConfigManager::Reset();
    SurviveRun r(1, {}, [&c] {
      game::ConfigManager::Initialize();
      game::SurviveTemplate::SetSerializeCsv(c.csv);
    });
    EXPECT_TRUE(r.world().log().ContainsError("Survive Stage Config Error1"));
    EXPECT_EQ(r.Part("Start"), nullptr);
    EXPECT_TRUE(r.manager()->levelParts.empty());
    r.world().StepSeconds(1);
    EXPECT_EQ(State(), GameState::Prepare);
  }
}

TEST(SurviveClock, StartsInTheFirstFightingPartOnlyAndEndsInSuccessJustPastTheTarget) {
  SurviveRun r(1);
  SurviveStageManager* m = r.manager();
  // The first drag plays, and walking the start part keeps the clock still.
  SetState(GameState::Playing);
  r.Part("Start")->ActiveLevelPart();
  r.world().StepSeconds(1);
  EXPECT_FALSE(m->IsInSurvive);
  ASSERT_TRUE(r.EnterArena());
  r.world().StepSeconds(10);
  EXPECT_NEAR(m->StageTime, 10, 0.05);
  // A second fighting part does not start it again.
  r.Part("Arena")->ActiveLevelPart();
  r.world().StepSeconds(0.5);
  EXPECT_NEAR(m->StageTime, 10.5, 0.05);

  ASSERT_EQ(m->CurrentStageConfig->time, 60);
  m->StageTime = 59.99f;
  float before = 0;
  ASSERT_TRUE(r.world().StepUntil([&] {
    if (State() == GameState::Success) return true;
    before = m->StageTime;
    return false;
  }, 10));
  EXPECT_LE(before, 60);
  EXPECT_GT(m->StageTime, 60);
  // The result panel stopped the clock.
  EXPECT_FALSE(m->IsInSurvive);
}

TEST(SurviveClock, OnlyRunsWhilePlaying) {
  SurviveRun r(1);
  SurviveStageManager* m = r.manager();
  SetState(GameState::Playing);
  m->StartSurvive();
  // Paused: frozen.
  r.world()->time().SetTimeScale(0);
  r.world().StepSeconds(1);
  EXPECT_EQ(m->StageTime, 0);
  r.world()->time().SetTimeScale(1);
  // A death keeps the run lost, even with no panel to stop the clock.
  r.panel()->object().SetActive(false);
  engine::World::Current()->Destroy(&r.panel()->object());
  r.world().Step();
  m->StageTime = 70;
  SetState(GameState::Fail);
  r.world().StepSeconds(1);
  EXPECT_EQ(State(), GameState::Fail);
  EXPECT_EQ(m->StageTime, 70);
}

TEST(SurviveBooking, ClearsTheRecordAndMarksOnlyAPass) {
  struct Case {
    float time;
    bool pass;
    int seconds;
  };
  for (const Case& c : {Case{60.02f, true, 60}, Case{46.7f, false, 46}}) {
    SCOPED_TRACE(c.time);
    SurviveRun r(1);
    SurviveStageManager* m = r.manager();
    r.game.store().SetInt("SurviveStageTime1", 30);
    m->StageTime = c.time;
    m->StageFinish();
    EXPECT_EQ(engine::Prefs::GetInt("SurviveStageTime1", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("SurviveStage1", 0), c.pass ? 1 : 0);
    // A pass asks for Wait, which is stored as Unlocked: the building stays open.
    const game::GameStatus status = game::GameData::Instance().GetGameStatus(game::GameType::SurviveStage);
    if (c.pass) {
      EXPECT_EQ(status, game::GameStatus::Unlocked);
    }
    EXPECT_TRUE(Sent(r, "SurviveStageFinish",
                     "stageNo,1,stageTime," + std::to_string(c.seconds) + ",pass," + (c.pass ? "True" : "False")));
  }
}

TEST(SurviveGiveUp, StopsTheClockAndBooksNothing) {
  SurviveRun r(1);
  SurviveStageManager* m = r.manager();
  SetState(GameState::Playing);
  ASSERT_TRUE(r.EnterArena());
  r.world().StepSeconds(3);
  r.game.store().SetInt("SurviveStageTime1", 30);
  game::HomeBtn::Confirm();
  EXPECT_FALSE(m->IsInSurvive);
  r.world().StepSeconds(3);
  EXPECT_TRUE(Sent(r, "surviveGiveup", "GameType,SurviveStage,stageNo,1"));
  bool finished = false;
  for (const auto& [e, p] : r.game.AnalyticsSent()) finished = finished || e == "SurviveStageFinish";
  EXPECT_FALSE(finished);
  EXPECT_EQ(engine::Prefs::GetInt("SurviveStageTime1", 0), 30);
}

}  // namespace

namespace {

// Kept managers between scenes: a clock left running by a run that never ended does not
// carry into the next arena, and a main stage after an arena reads its own row again.
TEST(SurviveStage, ANewArenaOrStageStartsFromItsOwnState) {
  SurviveRun r(3);
  game::SurviveStageManager* m = r.manager();
  m->IsInSurvive = true;
  m->StageTime = 42;
  r.world().LoadScene("SurviveStage");
  r.world().Step();
  EXPECT_FALSE(m->IsInSurvive);
  EXPECT_EQ(m->StageTime, 0);
  game::EnemyDifficulty survive;
  ASSERT_TRUE(game::IStageManager::Instance().GetCurrentStageDifficulty(survive));
  EXPECT_EQ(survive.difficult, m->CurrentStageConfig->difficult);

  // The main manager is made on the first main stage; the arena in between answers the
  // enemies, the second main stage must take that back.
  r.game.store().SetInt("StageLevel", 400);
  for (const char* scene : {"MainStage", "SurviveStage", "MainStage"}) {
    r.world().LoadScene(scene);
    r.world().Step();
  }
  game::EnemyDifficulty main;
  ASSERT_TRUE(game::IStageManager::Instance().GetCurrentStageDifficulty(main));
  const game::StageTemplate* row = game::StageTemplate::Tem(game::MainStageManager::Instance()->CurrentStageNo);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(main.difficultHP, row->difficultHP);
  EXPECT_EQ(main.difficult, row->difficult);
}

}  // namespace
