// Enemy levels from the stage row of the mode being played, and the stats read from the
// property holder at those levels.
#include "game/data/config/GameConfig.h"
#include "game/data/props/PropHolder.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyBase;
using game::GameType;
using testing_support::EnemyStage;

TEST(EnemyLevel, LevelsComeFromTheModesStageRow) {
  struct Case {
    const char* what;
    GameType mode;
    bool newConfig;
    bool boss;
    int level;
    game::EnemyDifficulty row;  // difficult, resourceLV, bossAtt, bossHP, att, hp
    int current, atk, hp, res;
  };
  // In the first row the boss goes from 1 to 1 + 2 = 3, then attack takes 3 + 3 = 6 and health 3 +
  // 4 = 7 from the boss columns, while the 8s for ordinary enemies stay unused. In the second, 1 -
  // 3 = -2 is raised to 1 before the other columns are added. In the third, 500 + 600 is cut to
  // 999 first, so attack is 999 - 100 = 899.
  const Case cases[] = {
      {"main-stage boss", GameType::MainStage, true, true, 1, {2, 0, 3, 4, 8, 8}, 3, 6, 7, 3},
      {"sum below 2 clamps to 1; the rest add to it", GameType::MainStage, true, false, 1, {-3, 1, 9, 9, 2, 4}, 1, 3, 5, 2},
      {"sums of 1000 or more give 999", GameType::SurviveStage, true, false, 500, {600, 0, 0, 0, -100, 0}, 999, 899, 999, 999},
      {"Crazy boss", GameType::CrazyStage, true, true, 10, {1, 2, 3, 4, 5, 6}, 11, 14, 15, 13},
      {"other modes ignore the row", GameType::Race, true, true, 10, {5, 5, 5, 5, 5, 5}, 10, 10, 10, 10},
      {"old config: the raised level for all", GameType::MainStage, false, false, 10, {2, 5, 5, 5, 5, 5}, 12, 12, 12, 12},
      {"old config elsewhere: the level", GameType::Clean, false, true, 10, {2, 5, 5, 5, 5, 5}, 10, 10, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnemyStage stage({.mode = c.mode});
    // The switch and the row are in place before the enemy is added, so they hold whenever its
    // levels are worked out.
    game::GameConfig::Instance().IsNewEnemyLevelConfig = c.newConfig;
    stage.stageManager->row = c.row;
    EnemyBase* e = stage.AddEnemy({.level = c.level, .isBoss = c.boss});
    EXPECT_EQ(e->CurrentLevel(), c.current);
    EXPECT_EQ(e->AtkLevel(), c.atk);
    EXPECT_EQ(e->HpLevel(), c.hp);
    EXPECT_EQ(e->ResLevel(), c.res);
  }
}

TEST(EnemyLevel, AStageWithoutARowAndABossKindWithoutItsFlag) {
  EnemyStage stage;
  game::GameConfig::Instance().IsNewEnemyLevelConfig = true;
  stage.stageManager->hasRow = false;
  // The sevens are there to be ignored. If the row were read despite hasRow being false, the level
  // would be 4 + 7 = 11.
  stage.stageManager->row = {7, 7, 7, 7, 7, 7};
  EnemyBase* plain = stage.AddEnemy({.level = 4});
  EXPECT_EQ(plain->CurrentLevel(), 4);
  EXPECT_EQ(plain->AtkLevel(), 4);

  stage.stageManager->hasRow = true;
  stage.stageManager->row = {0, 0, 20, 30, 1, 1};
  // The options leave isBoss unset, so the kind itself must answer that it is a boss. Attack is
  // then 2 + 20 = 22 and health 2 + 30 = 32, where the ordinary columns would give 3 for both.
  auto* boss = stage.AddEnemy<enemy_test::BossEnemy>({.level = 2});
  EXPECT_TRUE(boss->IsBoss());
  EXPECT_EQ(boss->AtkLevel(), 22);
  EXPECT_EQ(boss->HpLevel(), 32);
}

TEST(EnemyLevel, StatsAreReadAtTheLevelsWithTheirDefaults) {
  // Race ignores the stage row, so the stats below depend on the enemy's own level alone.
  EnemyStage stage({.mode = GameType::Race});
  EnemyBase* e = stage.AddEnemy({.hp = 10, .hpPerLevel = 2, .level = 3, .searchRange = 6, .attackRange = 4});
  // The curve starts at level 1, so level 3 adds two steps: 10 + 2 × 2 = 14. A new enemy begins at
  // full health.
  EXPECT_EQ(e->MaxHp(), 14);
  EXPECT_EQ(e->CurrentHp(), 14);
  EXPECT_FLOAT_EQ(e->MoveSpeed(), 2);
  EXPECT_FLOAT_EQ(e->ChaseSpeed(), 2);  // no ChaseSpeed curve: the move speed
  EXPECT_FLOAT_EQ(e->SearchRange(), 6);
  // The chasing distance is the search range plus 2, here 6 + 2, and it is still 2 below where the
  // range is 0.
  EXPECT_FLOAT_EQ(e->ChasingDistance, 8);
  EXPECT_FLOAT_EQ(e->AttackRange(), 4);

  // Without a holder every stat takes its default.
  engine::SceneObject* bare = stage.world().Create("Bare", &stage.container->transform());
  // Adding the component directly skips the setup done by AddEnemy, which leaves the enemy without
  // a property holder.
  auto* none = bare->AddComponent<EnemyBase>();
  EXPECT_EQ(none->MaxHp(), 1);
  EXPECT_FLOAT_EQ(none->MoveSpeed(), 1);
  EXPECT_FLOAT_EQ(none->ChaseSpeed(), 1);
  EXPECT_FLOAT_EQ(none->SearchRange(), 0);
  EXPECT_FLOAT_EQ(none->ChasingDistance, 2);
}

TEST(EnemyLevel, ASpawnedEnemyRereadsItsStatsAndKeepsTheHealthItLost) {
  struct Case {
    bool defaultSearchRange;
    float searchRange, chasingDistance;
  };
  // With false the search range is replaced by 999 and the chasing distance follows to 1001. With
  // true the enemy keeps its own 6 and 8.
  for (const Case& c : {Case{false, 999, 1001}, Case{true, 6, 8}}) {
    SCOPED_TRACE(c.defaultSearchRange);
    EnemyStage stage({.mode = GameType::Race});
    EnemyBase* e = stage.AddEnemy({.hp = 10, .hpPerLevel = 2, .searchRange = 6});
    e->SetCurrentHp(6);  // 4 lost
    std::vector<game::PropHolder*> checks;
    // Listening starts before the spawn call because the event is sent during that call. Exactly
    // one entry, holding this enemy's own holder, shows that it is sent once and for the right
    // owner.
    game::EventManager::StartListening(
        game::EventNames::EVENT_LEVELUP_CHECK,
        game::Callback<game::PropHolder*>(e, [&checks](game::PropHolder* h) { checks.push_back(h); }));
    e->InitSpawnEnemy(5, c.defaultSearchRange);
    EXPECT_TRUE(e->IsSpawnEnemy());
    EXPECT_EQ(e->CurrentLevel(), 5);
    // Level 5 gives 10 + 2 × 4 = 18. The 4 points lost earlier are carried over as an amount, not
    // a share, so the current health is 18 - 4 = 14.
    EXPECT_EQ(e->MaxHp(), 18);
    EXPECT_EQ(e->CurrentHp(), 14);
    EXPECT_FLOAT_EQ(e->SearchRange(), c.searchRange);
    EXPECT_FLOAT_EQ(e->ChasingDistance, c.chasingDistance);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0], e->propHolder.Get());
  }
}

TEST(EnemyLevel, ASpawnLevelAboveTheCapIsClampedWhenTheLevelsAreSet) {
  EnemyStage stage({.mode = GameType::Learning});
  EnemyBase* e = stage.AddEnemy();
  // 1500 is accepted as passed and cut when the levels are set, so the current level and the
  // reward level both read 999.
  e->InitSpawnEnemy(1500, true);
  EXPECT_EQ(e->CurrentLevel(), 999);
  EXPECT_EQ(e->ResLevel(), 999);
}

}  // namespace
