// The enemy container's bookkeeping: the kill quota and the part's clear, what never counts,
// the stage finish after a boss per mode, enemies that go with a shared root, revival and
// the captive slimes' help faces.
#include "engine/core/World.h"
#include "game/base/HostageBase.h"
#include "game/enemies/EnemyRoot.h"
#include "game/framework/app/GameManager.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyBase;
using game::EnemyContainer;
using game::GameState;
using game::GameType;
using testing_support::EnemyStage;

// Follows the container's counting through kills, clears, take-overs and the stage finish. Line
// fills a stage with one-hit enemies in rows of ten; a test then wakes the part with Activate,
// kills some by TakeDamage and compares the kill count, the kill notices and the part's clear
// count, which do not always agree. Finish tests step real seconds, because the finish slows game
// time to 0.2. The quota has to be changed before the kills that should reach it.
std::vector<EnemyBase*> Line(EnemyStage& stage, int n) {
  std::vector<EnemyBase*> out;
  for (int i = 0; i < n; ++i) out.push_back(stage.AddEnemy({.position = {float(i % 10), 0, float(i / 10)}, .hp = 1}));
  return out;
}

TEST(EnemyContainer, TheQuotaClearsThePartOnceAndTheRestDie) {
  EnemyStage stage;
  auto enemies = Line(stage, 60);
  stage.Activate();
  // The default quota here is 50, so 49 kills must leave the part open and the next one clears it.
  for (int i = 0; i < 49; ++i) enemies[static_cast<size_t>(i)]->TakeDamage(EnemyStage::Hit(1));
  EXPECT_EQ(stage.part->levelClearCount, 0);
  enemies[49]->TakeDamage(EnemyStage::Hit(1));
  EXPECT_EQ(stage.part->levelClearCount, 1);
  EXPECT_TRUE(stage.container->IsClear());
  EXPECT_FALSE(stage.container->IsActive());
  EXPECT_EQ(stage.container->KillEnemyCount(), 60);  // the ten cleared count too
  EXPECT_TRUE(stage.container->aliveEnemyList.empty());
  for (EnemyBase* e : enemies) EXPECT_TRUE(e->IsDead());
  // A cleared container still answers and never reacts again.
  EXPECT_EQ(stage.container->GetNearestTarget({0, 0, 0}, 100, nullptr), nullptr);
  // Clearing again must change nothing: the part keeps its single clear, and the notices stay at
  // 60, one for each enemy.
  stage.container->ClearAllEnemy();
  EXPECT_EQ(stage.part->levelClearCount, 1);
  EXPECT_EQ(stage.killEvents.size(), 60u);
}

TEST(EnemyContainer, StaticEnemiesNeverCountNotEvenWhenTakenOver) {
  EnemyStage stage;
  // With a quota of 1, a single static enemy counted by mistake would clear the part.
  stage.container->needKillEnemyCount = 1;
  auto* killed = stage.AddEnemy<enemy_test::StaticEnemy>({.hp = 1});
  auto* swallowed = stage.AddEnemy<enemy_test::StaticEnemy>();
  stage.Activate();
  EXPECT_TRUE(stage.container->targetEnemyList.empty());
  killed->TakeDamage(EnemyStage::Hit(1));
  stage.container->RemoveEnemy(static_cast<game::IEnemy*>(swallowed));
  EXPECT_EQ(stage.container->KillEnemyCount(), 0);
  // Notice and count are separate: both props are announced, though neither adds to the kills.
  EXPECT_EQ(stage.killEvents.size(), 2u);
  EXPECT_EQ(stage.part->levelClearCount, 0);
}

TEST(EnemyContainer, ThePartTypeAndModeSetTheQuota) {
  struct Case {
    game::PartType part;
    GameType mode;
    int quota;
  };
  // Race lowers the quota to 1 for a battle part only; a boss part in the same mode keeps 50.
  for (const Case& c : {Case{game::PartType::BattlePart, GameType::MainStage, 50},
                        Case{game::PartType::SurvivePart, GameType::SurviveStage, 99999},
                        Case{game::PartType::BattlePart, GameType::Race, 1},
                        Case{game::PartType::BossPart, GameType::Race, 50}}) {
    SCOPED_TRACE(game::EnumName(c.part) + " in " + game::EnumName(c.mode));
    // The quota is set while the stage is built, so it can be read without waking the part.
    EnemyStage stage({.mode = c.mode, .partType = c.part});
    EXPECT_EQ(stage.container->needKillEnemyCount, c.quota);
  }
  EnemyStage race({.scene = "Race", .mode = GameType::Race});
  auto enemies = Line(race, 3);
  race.Activate();
  // With Race's quota of 1 the first kill already clears the part and takes the other two enemies
  // along.
  enemies[0]->TakeDamage(EnemyStage::Hit(1));
  EXPECT_EQ(race.part->levelClearCount, 1);
  EXPECT_TRUE(enemies[2]->IsDead());
}

TEST(EnemyContainer, AGateStageThatEndsWithItsFirstPartFinishesAtTheQuota) {
  EnemyStage stage({.scene = "GameSceneReal", .mode = GameType::MainStage});
  // Both flags have to be set before the quota is reached, since that is when the container
  // chooses between a plain clear and the stage finish.
  stage.stageControl->hasConfig = true;
  stage.stageControl->finishOnce = true;
  stage.container->needKillEnemyCount = 2;
  auto enemies = Line(stage, 4);
  stage.Activate();
  enemies[0]->TakeDamage(EnemyStage::Hit(1));
  enemies[1]->TakeDamage(EnemyStage::Hit(1));
  EXPECT_TRUE(enemies[3]->IsDead());
  EXPECT_EQ(stage.part->levelClearCount, 0);  // the finish clears the part later
  // The slow motion shows that the finish has begun in place of an immediate clear.
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 0.2f);
  // The finish clears the part after half a real second, which 0.6 passes.
  stage.world().StepSeconds(0.6);
  EXPECT_EQ(stage.part->levelClearCount, 1);
}

TEST(EnemyContainer, TheStageFinishRunsOnRealTimeAndEndsAsTheModeSays) {
  struct Case {
    GameType mode;
    // At 1 the win comes together with the return to normal speed; at 3 it comes two seconds after
    // it.
    double wonAt;  // real seconds; 0: never
  };
  for (const Case& c : {Case{GameType::MainStage, 0}, Case{GameType::CrazyStage, 1}, Case{GameType::SurviveStage, 3},
                        Case{GameType::Race, 3}}) {
    SCOPED_TRACE(game::EnumName(c.mode));
    EnemyStage stage({.mode = c.mode, .frameSeconds = 0.05});
    stage.Activate();
    stage.container->StageFinish();
    engine::Time& time = stage.engineWorld().time();
    EXPECT_FLOAT_EQ(time.timeScale(), 0.2f);
    // Starting the finish must not open the door by itself.
    EXPECT_FALSE(stage.part->finishDoorOpen);
    // The steps add up to 0.45, 0.55, 1.05, 2.85 and 3.05 real seconds, one on either side of the
    // marks at 0.5 and 3 and one just after 1. Counted in slowed game time, 0.55 would be only
    // 0.11 and the clear would not have come.
    stage.world().StepSeconds(0.45);
    EXPECT_EQ(stage.part->levelClearCount, 0);
    stage.world().StepSeconds(0.1);
    EXPECT_EQ(stage.part->levelClearCount, 1);
    EXPECT_FLOAT_EQ(time.timeScale(), 0.2f);
    stage.world().StepSeconds(0.5);
    EXPECT_FLOAT_EQ(time.timeScale(), 1);
    // The physics step has to return with the time scale, or physics would go on at the slow
    // motion's step.
    EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.02f);
    EXPECT_EQ(stage.stageManager->hideAllWallCount, c.mode == GameType::MainStage ? 1 : 0);
    // At 1.05 seconds only the crazy stage is won.
    EXPECT_EQ(game::GameManager::mGameState(), c.wonAt == 1 ? GameState::Success : GameState::Playing);
    stage.world().StepSeconds(1.8);
    EXPECT_EQ(game::GameManager::mGameState(), c.wonAt == 1 ? GameState::Success : GameState::Playing);
    stage.world().StepSeconds(0.2);
    // At 3.05 seconds the survive stage and the race are won as well; the main stage goes on
    // playing.
    EXPECT_EQ(game::GameManager::mGameState(), c.wonAt > 0 ? GameState::Success : GameState::Playing);
  }
}

TEST(EnemyContainer, ARunLostBeforeTheFinishEndsStaysLost) {
  EnemyStage stage({.mode = GameType::SurviveStage, .frameSeconds = 0.05});
  stage.Activate();
  stage.container->StageFinish();
  // The loss falls after the time scale is back at 1 second but before the win due at 3.
  stage.world().StepSeconds(2);
  stage.SetState(GameState::Fail);
  // Now at 3.5 seconds, past the moment that would have turned the state to Success.
  stage.world().StepSeconds(1.5);
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Fail);
}

// The quota's clear takes the boss too, even in mid-leap (guarded against hits).
TEST(EnemyContainer, ABossDyingInsideAClearGivesOneStageFinish) {
  EnemyStage stage({.frameSeconds = 0.05});
  // The second kill reaches the quota; the clear it starts takes the two other enemies and the
  // boss, 2 + 2 + 1 = 5 kills.
  stage.container->needKillEnemyCount = 2;
  auto enemies = Line(stage, 4);
  auto* boss = stage.AddEnemy<enemy_test::BossEnemy>({.hp = 50});
  stage.Activate();
  // An ordinary hit does nothing to an invincible enemy, so the boss can only die here if the
  // clear ignores the guard.
  boss->SetIsInvincible(true);
  enemies[0]->TakeDamage(EnemyStage::Hit(1));
  enemies[1]->TakeDamage(EnemyStage::Hit(1));
  EXPECT_TRUE(boss->IsDead());
  for (EnemyBase* e : enemies) EXPECT_TRUE(e->IsDead());
  EXPECT_EQ(stage.container->KillEnemyCount(), 5);
  EXPECT_EQ(stage.killEvents.size(), 5u);
  EXPECT_EQ(stage.bossBar->disables, 1);
  // Past the finish's end at 1 second, so a second finish started in the same clear would show as
  // another hiding of the walls.
  stage.world().StepSeconds(1.2);
  EXPECT_EQ(stage.stageManager->hideAllWallCount, 1);
  EXPECT_EQ(stage.part->levelClearCount, 2);  // the quota's and the finish's (which finds it clear)
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 1);
}

TEST(EnemyContainer, ABossDeathWithNoCurrentContainerFinishesNothing) {
  EnemyStage stage({.frameSeconds = 0.05});
  auto* boss = stage.AddEnemy<enemy_test::BossEnemy>({.hp = 1});
  boss->SetIsActive(true);  // woken by its own, never the current container
  // Activate was not called, so there is no current container and the boss's death has nothing to
  // finish.
  ASSERT_EQ(EnemyContainer::Instance(), nullptr);
  boss->TakeDamage(EnemyStage::Hit(1));
  EXPECT_TRUE(boss->IsDead());
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 1);
}

TEST(EnemyContainer, AContainerGoneDuringItsFinishStillRestoresTheTimeScale) {
  EnemyStage stage({.mode = GameType::CrazyStage, .frameSeconds = 0.05});
  stage.Activate();
  stage.container->StageFinish();
  // Between the clear at 0.5 and the return to normal speed at 1, while the finish still has work
  // to do.
  stage.world().StepSeconds(0.6);
  // The container goes with the part's object, so the rest of the finish cannot depend on it being
  // alive.
  stage.engineWorld().Destroy(&stage.part->object());
  stage.world().Step();
  EXPECT_EQ(EnemyContainer::Instance(), nullptr);
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 0.2f);
  // About 1.15 seconds in all: the speed must be back, but the win this mode gives at 1 second
  // must not come without the container.
  stage.world().StepSeconds(0.5);
  EXPECT_FLOAT_EQ(stage.engineWorld().time().timeScale(), 1);
  EXPECT_EQ(game::GameManager::mGameState(), GameState::Playing);
}

TEST(EnemyContainer, EnemiesGoneWithASharedRootLeaveWithoutCounting) {
  EnemyStage stage;
  engine::SceneObject* wrapper = stage.world().Create("Wrapper", &stage.container->transform());
  // One root is shared by two enemies; they are added without roots of their own, directly under
  // it.
  wrapper->AddComponent<game::EnemyRoot>();
  EnemyBase* a = stage.AddEnemy({.hp = 1, .withRoot = false, .parent = &wrapper->transform()});
  EnemyBase* b = stage.AddEnemy({.withRoot = false, .parent = &wrapper->transform()});
  EnemyBase* other = stage.AddEnemy();
  stage.Activate();
  // The death removes the shared root and with it the second enemy, which was never hit.
  a->TakeDamage(EnemyStage::Hit(1));
  EXPECT_TRUE(b->destroyed());
  EXPECT_EQ(stage.container->GetNearestTarget({0, 0, 0}, 100, nullptr), other);
  stage.container->RemoveEnemy(other);
  // Only the killed enemy and the one taken over count; the one that went with the root is neither
  // counted nor announced, yet it leaves the alive list.
  EXPECT_EQ(stage.container->KillEnemyCount(), 2);
  EXPECT_TRUE(stage.container->aliveEnemyList.empty());
  EXPECT_EQ(stage.killEvents, (std::vector<EnemyBase*>{a, other}));
}

TEST(EnemyContainer, AClearSkipsABodyTheHeroIsIn) {
  EnemyStage stage;
  auto enemies = Line(stage, 3);
  stage.Activate();
  // Preparing comes before taking control; after both calls the hero is in the middle enemy.
  enemies[1]->PrepareControl(nullptr);
  enemies[1]->Control();
  // The skipped enemy has a neighbour on each side in the list, so the clear must carry on past
  // it.
  stage.container->ClearAllEnemy();
  EXPECT_TRUE(enemies[0]->IsDead());
  EXPECT_FALSE(enemies[1]->IsDead());
  EXPECT_TRUE(enemies[2]->IsDead());
}

TEST(EnemyContainer, AnEnemyOutsideEveryContainerIsLoggedAndStaysOutOfTheGame) {
  EnemyStage stage;
  engine::SceneObject* loose = stage.world().Create("Loose");
  EnemyBase* e = stage.AddEnemy({.parent = &loose->transform()});
  // The text says that no parent EnemyContainer was found and asks to check the level's setup. It
  // is logged when the enemy is added, before the part wakes.
  EXPECT_TRUE(stage.world().log().ContainsError("没有找到父节点EnemyContainer.请检查关卡设置Soldier"));
  stage.Activate();
  EXPECT_FALSE(e->IsActive());
  // Dead is called directly because a hit has no effect on an enemy that was never woken.
  e->Dead(EnemyStage::Hit(1));
  EXPECT_TRUE(e->IsDead());
  EXPECT_EQ(stage.container->KillEnemyCount(), 0);
  EXPECT_TRUE(stage.killEvents.empty());
}

TEST(EnemyContainer, ARevivalBodyIsALevelOneSpawnedEnemyAwakeAtOnce) {
  EnemyStage stage({.mode = GameType::Race});
  stage.Activate();
  // The model is at level 7 with 3 more health per level and stands outside the container, so a
  // copy that kept its level or its lack of a container would be noticed.
  EnemyBase* model = stage.AddEnemy({.hp = 4, .hpPerLevel = 3, .level = 7, .parent = &stage.world().Create("Templates")->transform()});
  game::IEnemy* reborn =
      stage.container->AddRebornEnemy(model->transform().parent()->object(), engine::Vec3(5, 0, 5));
  auto* e = dynamic_cast<EnemyBase*>(reborn);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->transform().position(), engine::Vec3(5, 0, 5));
  EXPECT_EQ(e->CurrentLevel(), 1);
  EXPECT_EQ(e->MaxHp(), 4);
  // The part was woken before this enemy existed, so it has to be awake without another Activate
  // or a step.
  EXPECT_TRUE(e->IsActive());
  EXPECT_TRUE(e->IsSpawnEnemy());
  EXPECT_FLOAT_EQ(e->SearchRange(), 999);
  EXPECT_EQ(e->_enemyContainer.Get(), stage.container);
}

// Records the face calls with the object's name, so that their order can be compared. The log
// pointer has to be set before the container shows or hides a face, as both overrides use it
// unchecked.
class WaitingSlime : public game::HostageBase {
 public:
  std::vector<std::string>* log = nullptr;
  void ShowHelpFace() override { log->push_back("show " + object().name()); }
  void HideFace() override { log->push_back("hide " + object().name()); }
};

TEST(EnemyContainer, CaptiveSlimesShowTheirHelpFacesInTurnEveryThreeSeconds) {
  EnemyStage stage({.frameSeconds = 0.1});
  std::vector<std::string> log;
  auto* a = stage.world().Create("A", &stage.part->transform())->AddComponent<WaitingSlime>();
  a->log = &log;
  stage.container->AddHostageSlime(a);
  stage.Activate();
  // The first face shows at waking, not after the first wait.
  EXPECT_EQ(log, std::vector<std::string>{"show A"});
  // Just past one turn of three seconds. With a single slime the turn comes back to it, so its
  // face is hidden and shown again.
  stage.world().StepSeconds(3.05);
  EXPECT_EQ(log, (std::vector<std::string>{"show A", "hide A", "show A"}));
  a->IsFollow = true;  // it joined the player: its face stays
  stage.container->RemoveHostageSlime(a);
  // Another full turn passes, and the log must stay at three entries.
  stage.world().StepSeconds(3);
  EXPECT_EQ(log.size(), 3u);
}

}  // namespace
