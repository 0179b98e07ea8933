// The gate stages' registry: each stage's gate state in the save, how a run is built, saved
// and rebuilt, where the hero stands, and a won run recorded by the stage scene.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "game/stages/LevelGenerator.h"
#include "game/stages/StageControl.h"
#include "game/stages/parts/LogicWall.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWallControl.h"
#include "engine/platform/Device.h"
#include "tests/support/GameHarness.h"

#include <gtest/gtest.h>

#include <algorithm>

using game::StageConfig;
using game::StageControl;
using testing_support::GameHarness;

namespace {

// Follows a gate stage from its saved keys through building, resuming and winning. The
// StageControl tests call the registry directly, building under a bare root object where they need
// parts; Built lists what stands there, and Count tells a new run from a resumed one by the
// analytics events sent. The LevelGenerator tests load the stage scene instead and let it build
// the stage, record the win and go home. In both, SetCurrentStage has to come before anything that
// asks for the current stage's config, stand point or support enemies.
int Count(const GameHarness& game, const std::string& event) {
  // The list is held in one local so that begin and end belong to the same container.
  const auto sent = game.AnalyticsSent();
  return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const auto& e) { return e.first == event; }));
}

// The stage's parts as built under `root`: name and z of each, in stage order.
std::vector<std::pair<std::string, float>> Built(engine::SceneObject& root) {
  // Entries compare by name and exact z, so two builds are equal only if the same parts stand in
  // the same order at the same places.
  std::vector<std::pair<std::string, float>> out;
  for (game::LevelPart* p : root.GetComponentsInChildren<game::LevelPart>(false))
    out.emplace_back(p->object().name(), p->transform().position().z);
  return out;
}

// A launch as far as the analytics path: the game manager brings up the application.
std::unique_ptr<testing_support::TestWorld> Launch(GameHarness& game) {
  auto run = game.NewRun();
  // Instance is called for its effect alone; the frame after it lets the manager start.
  game::GameManager::Instance();
  run->Step();
  // The caller owns the run. Tests declare it after the harness, so it is destroyed first and the
  // harness outlives it.
  return run;
}

TEST(StageControl, GateStateLivesInTheSaveAndIsReadOnce) {
  GameHarness game;
  // Saved values are put in the store before Launch, so that the registry finds them when it first
  // reads its stages.
  game.store().SetInt("StageUnlock_1", 2);  // anything but 1 is locked
  game.store().SetInt("StagePiece_2", 10);
  auto run = Launch(game);
  StageControl* registry = StageControl::Instance();
  ASSERT_EQ(registry->_stageControls.size(), 3u);
  EXPECT_FALSE(registry->IsStageUnlock(1));
  EXPECT_FALSE(registry->IsStageUnlock(99));
  registry->GetStageConfigByStageNo(1)->UnlockStage();
  registry->GetStageConfigByStageNo(1)->UnlockStage();
  EXPECT_TRUE(registry->IsStageUnlock(1));
  EXPECT_EQ(game.store().GetInt("StageUnlock_1"), 1);
  // The second unlock finds the stage open already and sends nothing, so the event counts stages
  // opened, not calls.
  EXPECT_EQ(Count(game, "UnlockStage"), 1);

  StageConfig* two = registry->GetStageConfigByStageNo(2);
  two->AddStagePiece(30);
  two->AddStagePiece(30);
  // The saved 10 is the starting point: 10 + 30 + 30 = 70. The store holds the same sum, so each
  // addition is written through.
  EXPECT_EQ(two->GetStagePiece(), 70);
  EXPECT_EQ(game.store().GetInt("StagePiece_2"), 70);
  EXPECT_EQ(two->GetStageShowName(), "Stage2");
  // The finish count is written straight into the store after launch and still changes the name,
  // so the name depends on the count as it stands when asked for.
  game.store().SetInt("StageFinishTime_2", 1);
  EXPECT_EQ(two->GetStageShowName(), two->bonusStageName);
}

TEST(StageControl, SupportEnemiesAreTheCurrentStages) {
  GameHarness game;
  auto run = Launch(game);
  StageControl* registry = StageControl::Instance();
  const game::IStageControl& seam = game::IStageControl::Instance();
  // With no stage chosen the answer is null, not an empty list, so callers have to test the
  // pointer before using it.
  EXPECT_EQ(seam.CurrentSupportEnemys(), nullptr);
  registry->SetCurrentStage(3);
  ASSERT_NE(seam.CurrentSupportEnemys(), nullptr);
  EXPECT_EQ(*seam.CurrentSupportEnemys(), registry->GetStageConfigByStageNo(3)->supportEnemys);
  // This keeps the comparison above from passing on two empty lists.
  EXPECT_FALSE(seam.CurrentSupportEnemys()->empty());
  // An unknown number clears the choice; stage 3's list must not stay behind as the answer.
  registry->SetCurrentStage(42);  // no such gate
  EXPECT_EQ(seam.CurrentSupportEnemys(), nullptr);
}

TEST(StageControl, AFirstRunBuildsTheDefaultStageAndResumesIt) {
  GameHarness game;
  auto run = Launch(game);
  StageControl* registry = StageControl::Instance();
  registry->SetCurrentStage(2);
  engine::SceneObject* root = run->Create("Root");
  registry->CreateOrLoadStage(*root, 2);
  const auto first = Built(*root);
  ASSERT_EQ(first.size(), 5u);  // start, first battle, rest, second battle, the boss's end
  // Progress 0 stands for a run under way; once the run is won it reads -1.
  EXPECT_EQ(registry->GetStageProgress(2), 0);
  EXPECT_EQ(Count(game, "StageStart"), 1);
  EXPECT_EQ(registry->GetStageInfo(2), "");
  // The hero stands on the start part's stand point (the first of the start and rest parts).
  engine::Vec3 at;
  ASSERT_TRUE(registry->GetCurrentStandPointPos(at));
  const auto* start = root->GetComponentsInChildren<game::LevelPart>(false).front();
  EXPECT_EQ(at, start->logicWallControl->standPointTrans->position());
  // The start part is held together with the rest parts, so two of the five parts offer a stand
  // point.
  EXPECT_EQ(registry->CurrentStageConfig()->currentRestParts.size(), 2u);

  // Entering again mid-run builds the same default stage and starts no new run.
  engine::SceneObject* again = run->Create("Again");
  // The second build goes under its own root, so the parts of the first cannot be counted with it.
  // The event count staying at 1 is what shows that the run was resumed.
  registry->CreateOrLoadStage(*again, 2);
  EXPECT_EQ(Built(*again).size(), first.size());
  EXPECT_EQ(Count(game, "StageStart"), 1);
}

TEST(StageControl, AFinishedStageIsBuiltAtRandomAndRebuiltFromItsSavedParts) {
  GameHarness game;
  // Earlier finishes in the save are what turn the build from the default layout to a random one.
  game.store().SetInt("StageFinishTime_1", 2);
  auto run = Launch(game);
  StageControl* registry = StageControl::Instance();
  registry->SetCurrentStage(1);
  const StageConfig& config = *registry->CurrentStageConfig();
  engine::SceneObject* root = run->Create("Root");
  registry->CreateOrLoadStage(*root, 1);
  const auto built = Built(*root);
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[0].second, 0.f);
  // Parts are laid end to end along z: the first starts at 0 and the second where the start part's
  // length ends.
  EXPECT_EQ(built[1].second, static_cast<float>(config.startPartLength));
  // The pick is random, so the name can be checked only for the piece that marks a first battle
  // part, not as a whole.
  EXPECT_NE(built[1].first.find("part1"), std::string::npos);
  EXPECT_EQ(registry->GetStageInfo(1), built[0].first + "," + built[1].first);
  EXPECT_EQ(config.stagePartNumber, 1);
  EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishFirstLevelPart, 0), 1);

  engine::SceneObject* again = run->Create("Again");
  registry->CreateOrLoadStage(*again, -1);  // -1 reads as the first stage
  // A fresh random pick could differ, so equal names and positions show that the rebuild went by
  // the saved part names.
  EXPECT_EQ(Built(*again), built);
  EXPECT_EQ(Count(game, "StageStart"), 1);
}

TEST(StageControl, ARebuildSkipsNamesItDoesNotKnow) {
  GameHarness game;
  auto run = Launch(game);
  StageControl* registry = StageControl::Instance();
  registry->SetCurrentStage(1);
  StageConfig& config = *registry->CurrentStageConfig();
  engine::SceneObject* root = run->Create("Root");
  // The list holds an unknown name in the middle and ends in a comma, which leaves an empty last
  // entry. Neither may produce a part.
  config.LoadStageFromInfo("Gate_Start_B,Gone,Gate_Rest,Gate1_part2,", *root);
  // A skipped name takes up no length: the rest part follows the start directly, and the battle
  // part stands at the sum of both lengths, with no gap for "Gone".
  const std::vector<std::pair<std::string, float>> expected = {
      {"Gate_Start_B", 0.f},
      {"Gate_Rest", static_cast<float>(config.startPartLength)},
      {"Gate1_part2", static_cast<float>(config.startPartLength + config.restPartLength)}};
  EXPECT_EQ(Built(*root), expected);
  EXPECT_EQ(config.currentRestParts.size(), 2u);
  engine::Vec3 at;
  // The two parts held have indices 0 and 1, so index 2 is the first that fails, and it fails by
  // returning false.
  EXPECT_FALSE(config.GetStandPointPos(2, at));  // past the start and rest parts
}

TEST(StageControl, AWinIsCountedStampedAndFlagsOnlyTheFirstFinish) {
  GameHarness game;
  // The device clock is set by the test, so the finish stamp can be compared with the current
  // ticks for exact equality.
  game.device().SetLocalNow(2026, 5, 1, 12);
  auto run = Launch(game);
  StageControl* registry = StageControl::Instance();
  registry->FinishStage(3);
  EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishThirdStage, 0), 1);
  EXPECT_EQ(StageControl::LastFirstFinishStage, 3);
  // The field is static and keeps its value, so it is put back to -1 by hand; a second finish that
  // wrote to it would then show.
  StageControl::LastFirstFinishStage = -1;
  registry->FinishStage(3);
  EXPECT_EQ(StageControl::LastFirstFinishStage, -1);  // not a first finish
  EXPECT_EQ(registry->GetFinishTime(3), 2);
  EXPECT_TRUE(registry->IsStageFinishOnce(3));
  EXPECT_EQ(registry->GetLastFinishDateTime(3), engine::Device::Current().LocalNowTicks());
  // Stage 3's win may set only its own flag, so the first stage's flag still reads 0.
  EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishFirstStage, 0), 0);
}

TEST(LevelGenerator, AGateStageIsEnteredWonRecordedAndLeft) {
  GameHarness game;
  auto run = game.NewRun();
  // The run starts from the wrong game type on purpose, so that the None checked below must come
  // from entering the gate scene.
  game::GameData::Instance().CurrentGameType = game::GameType::MainStage;  // left from a main stage
  StageControl::Instance()->SetCurrentStage(2);
  run->LoadScene("GameSceneReal");
  run->StepSeconds(0.5);
  StageControl* registry = StageControl::Instance();
  EXPECT_EQ(game::GameData::Instance().CurrentGameType, game::GameType::None);
  EXPECT_EQ(registry->GetStageProgress(2), 0);
  engine::Vec3 stand;
  ASSERT_TRUE(registry->GetCurrentStandPointPos(stand));
  const engine::Vec3 hero = game::PlayerContainer::Instance()->MasterPlayer->transform().position();
  EXPECT_NEAR(hero.x, stand.x, 1e-3);
  EXPECT_NEAR(hero.z, stand.z, 1e-3);

  game::GameManager::Instance()->ChangeGameState(game::GameState::Success);
  (*run)->time().SetTimeScale(0);  // real time carries the way home
  // No frame is stepped between the change to Success and these checks, so the win is booked and
  // the progress closed within the state change itself.
  EXPECT_EQ(registry->GetFinishTime(2), 1);
  EXPECT_EQ(registry->GetStageProgress(2), -1);
  // The wait home ends between 2.4 and 2.6 s. The time scale is 0 throughout, so a timer running
  // on scaled time would never get there.
  run->StepSeconds(2.4);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Success);
  run->StepSeconds(0.2);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);
  (*run)->time().SetTimeScale(1);
  run->StepSeconds(8);
  EXPECT_EQ((*run)->scenes().activeSceneName(), "Mainbase");
  // Going home must not book the win a second time.
  EXPECT_EQ(registry->GetFinishTime(2), 1);
}

// A gate stage played through: each fighting part entered and its enemies killed, the boss's
// death ends the run in Success, which the stage scene records before going home.
TEST(LevelGenerator, TheBossOfAGateStageEndsTheRunAndTheWinIsRecorded) {
  GameHarness game;
  auto run = Launch(game);
  StageControl::Instance()->SetCurrentStage(1);
  run->LoadScene("GameSceneReal");
  run->StepSeconds(0.5);
  game::GameManager::Instance()->ChangeGameState(game::GameState::Playing);
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  pc->IsPlayerDebug = true;
  // Moves the controlled body by its transform and, where it has one, its rigidbody, then syncs
  // physics, so that all of them agree on the new place before the next step looks for crossings.
  auto place = [&](const engine::Vec3& at) {
    game::PlayerBase* body = pc->ControlledPlayerBase.Get();
    body->transform().SetPosition(at);
    if (auto* rb = body->GetComponent<engine::Rigidbody>()) rb->SetPosition(at);
    engine::Physics::SyncTransforms();
  };
  game::LevelGenerator* generator = (*run)->FindObjectOfType<game::LevelGenerator>();
  ASSERT_NE(generator, nullptr);
  for (game::LevelPart* part : generator->object().GetComponentsInChildren<game::LevelPart>(false)) {
    if (part->IsRestPart()) continue;
    SCOPED_TRACE(part->object().name());
    // Standing 0.8 past the start wall takes the place of walking in. The assertion after the
    // short step ends the test if the part did not start, since the kills below need an active
    // part.
    place(part->logicWallControl->StartWall->transform().position() + engine::Vec3(0, 0, 0.8f));
    run->StepSeconds(0.2);
    ASSERT_TRUE(part->IsActive);
    game::EnemyContainer* c = part->enemyContainer.Get();
    game::EnemyBase* boss = c->mBossEnemy.Get();
    // The loop runs over a copy, because a death may change aliveEnemyList and break an iteration
    // over the list itself. The boss is passed over here so that its death, which ends the run,
    // comes last.
    for (const auto& ref : std::vector(c->aliveEnemyList))
      if (game::EnemyBase* e = ref.Get(); e && e != boss) e->Dead(game::HitBoxData{});
    if (boss) boss->Dead(game::HitBoxData{});
    run->StepSeconds(1.6);
  }
  run->StepSeconds(2);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Success);
  StageControl* registry = StageControl::Instance();
  // The test never calls FinishStage; the count of 1 comes from the stage scene reacting to
  // Success.
  EXPECT_EQ(registry->GetFinishTime(1), 1);
  EXPECT_EQ(game.store().GetInt(game::PrefsKeys::Process_FinishFirstStage, 0), 1);
  run->StepSeconds(10);
  EXPECT_EQ((*run)->scenes().activeSceneName(), "Mainbase");
}

}  // namespace
