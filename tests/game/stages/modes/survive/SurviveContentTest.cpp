// The shipped Survive content: the fifty day rows, each arena loading, starting at a stand
// point and holding one closed survive part whose spawners outlast the target time with no
// boss among them.
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/enemies/spawners/EnemyNewSpawner.h"
#include "game/stages/modes/survive/SurviveStageGenerator.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"
#include "tests/support/GameHarness.h"

#include "tests/support/ChestList.h"

#include <gtest/gtest.h>

#include <charconv>
#include <set>

namespace {

using testing_support::FourIntegers;

// Checks the fifty rows of the Survive table against the arenas they name. Each row's arena is
// instantiated from its path, its parts and spawners are checked against that row's target time,
// and it is destroyed before the next row. The enemy paths met on the way are gathered and
// instantiated once the rows are done, to look at the bodies themselves. Rows are compared with
// the one before, so the order in which the table lists them matters.
TEST(SurviveContent, EveryDayHasAPlayableArena) {
  testing_support::GameHarness game;
  auto run = game.NewRun();
  run->LoadScene("LoadingBlankScene");
  run->Step();
  game::GameData::Instance().CurrentGameType = game::GameType::SurviveStage;
  engine::SceneObject* root = (*run)->CreateObject("root");
  auto* generator = root->AddComponent<game::SurviveStageGenerator>();
  EXPECT_EQ(generator->TestStage(), 0);

  const auto rows = game::SurviveTemplate::Lis();
  ASSERT_EQ(rows.size(), 50u);
  // Zero lets the first row pass. After that a day may repeat the previous target time or
  // difficulty but not fall below it: 60 then 60 passes, 60 then 50 fails.
  int previousTime = 0, previousHard = 0;
  // Arenas share enemies, and a set keeps each path once, so the last loop builds each enemy a
  // single time.
  std::set<std::string> templates;
  for (const game::SurviveTemplate* row : rows) {
    SCOPED_TRACE("row " + row->key);
    EXPECT_TRUE(FourIntegers(row->diamond)) << row->diamond;
    EXPECT_GT(row->time, 0);
    EXPECT_GE(row->time, previousTime);
    EXPECT_GE(row->difficult, previousHard);
    EXPECT_GE(row->difficultBossAtt, row->difficultAtt);
    EXPECT_GE(row->difficultBossHP, row->difficultHP);
    previousTime = row->time;
    previousHard = row->difficult;

    // The two strings are joined with nothing between them, so the row's path has to end in its
    // own slash.
    engine::SceneObject* stage = (*run)->Instantiate(row->path + row->prefab);
    ASSERT_NE(stage, nullptr);
    const auto parts = stage->GetComponentsInChildren<game::LevelPart>(true);
    ASSERT_FALSE(parts.empty());
    // The first part found is where the hero starts, so it needs a wall control with a stand point
    // even though it is not the survive part.
    game::LogicWallControl* first = parts.front()->logicWallControl.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->standPointTrans);
    int survive = 0;
    for (game::LevelPart* part : parts) {
      if (part->mPartType != game::PartType::SurvivePart) continue;
      ++survive;
      EXPECT_NE(part->enemyContainer.Get(), nullptr);
      const auto spawners = part->object().GetComponentsInChildren<game::EnemyNewSpawner>(true);
      EXPECT_FALSE(spawners.empty());
      for (game::EnemyNewSpawner* s : spawners) {
        EXPECT_FALSE(s->IsBossSpawner);
        EXPECT_EQ(s->finishType, game::EnemyNewSpawner::SpawnerFinishType::ByTime);
        // Strictly later than the target, because the run ends only once the clock is past it: for
        // a target of 60, a spawner that finishes at 60 fails here.
        EXPECT_GT(s->finishTime, row->time);
        EXPECT_GE(s->limitEnemyNumbers, 10);
        EXPECT_LE(s->limitEnemyNumbers, 30);
        for (const game::EnemyData& d : s->enemyData) templates.insert(d.enemy.path);
      }
    }
    EXPECT_EQ(survive, 1);
    (*run)->Destroy(stage);
    run->Step();
  }
  // A boss's death would end the run early: no spawner makes one.
  for (const std::string& path : templates) {
    SCOPED_TRACE(path);
    engine::SceneObject* enemy = (*run)->Instantiate(path);
    ASSERT_NE(enemy, nullptr);
    game::EnemyBase* e = enemy->GetComponentInChildren<game::EnemyBase>(true);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsBossKind());
    EXPECT_FALSE(e->IsBoss());
    (*run)->Destroy(enemy);
  }
}

}  // namespace
