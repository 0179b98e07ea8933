// The enemy state machine: every state against every trigger, the callbacks of a switch, the
// forced start, an offered enemy waiting in Start, and thinking only while the game plays.
#include "engine/core/World.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using enemy_test::RecordingEnemy;
using enemy_test::State;
using game::EnemyBase;
using testing_support::EnemyStage;

TEST(EnemyStateMachine, EachStateAnswersEachTriggerAsTheTableSays) {
  // Short names keep the table readable as a grid, with one column for each trigger number.
  constexpr State S = State::Start, P = State::Patrol, H = State::HavingTarget, L = State::LoseTarget,
                  V = State::LeavingTarget, C = State::Controlled, X = State::CancelControl, D = State::Dead;
  struct Row {
    State from;
    State after[6];  // triggers 0 (found) .. 5 (died)
  };
  // Dead answers nothing, and a cancelled enemy answers death alone, so neither can be taken over
  // again. Start ignores the target triggers, which is what keeps a waiting enemy still.
  const Row rows[] = {
      {S, {S, S, S, C, S, D}}, {P, {H, P, P, C, P, D}}, {H, {H, L, V, C, H, D}}, {L, {L, L, L, C, L, D}},
      {V, {H, L, V, C, V, D}}, {C, {C, C, C, C, D, D}}, {X, {X, X, X, X, X, D}}, {D, {D, D, D, D, D, D}},
  };
  // (Controlled on 4 enters CancelControl, whose entry kills the enemy at once.)
  EnemyStage stage;
  auto* e = stage.AddEnemy<RecordingEnemy>();
  // One enemy is reused for all 48 pairs and passes through Dead many times, so its death must not
  // remove it.
  e->keepAliveInDead = true;
  for (const Row& row : rows) {
    for (int trigger = 0; trigger < 6; ++trigger) {
      SCOPED_TRACE(game::EnumName(row.from) + " on trigger " + std::to_string(trigger));
      // The state is set again before each trigger, because the previous one may have moved it.
      e->StateMachine.SetCurrentState(static_cast<int>(row.from));
      e->StateMachine.TriggerEvent(trigger);
      EXPECT_EQ(e->CurrentState(), row.after[trigger]);
    }
  }
}

TEST(EnemyStateMachine, ASwitchLeavesTheOldStateBeforeItEntersTheNew) {
  EnemyStage stage;
  auto* e = stage.AddEnemy<RecordingEnemy>();
  stage.world().Step();  // the first frame starts the patrol
  stage.Activate();      // and waking forces it again
  e->StateMachine.TriggerEvent(EnemyBase::kTargetFound);
  e->StateMachine.TriggerEvent(EnemyBase::kTakenOver);
  // Comparing the whole log fixes the order of the callbacks. It also shows that forcing the state
  // the enemy is already in is not skipped: Patrol is left and entered anew.
  EXPECT_EQ(e->log, (std::vector<std::string>{
                        "enter Patrol from Start", "exit Patrol to Patrol", "enter Patrol from Patrol",
                        "exit Patrol to HavingTarget", "enter HavingTarget from Patrol",
                        "exit HavingTarget to Controlled", "enter Controlled from HavingTarget"}));
}

TEST(EnemyStateMachine, AnOfferedEnemyWaitsInStartUntilItIsTakenOver) {
  EnemyStage stage;
  auto* e = stage.AddEnemy<RecordingEnemy>();
  e->SetIsAdEnemy(true);
  // An ordinary enemy would be patrolling after the first of these frames, so staying in Start
  // comes from the flag set above.
  stage.world().Step(3);
  stage.Activate();
  EXPECT_EQ(e->CurrentState(), State::Start);
  EXPECT_FALSE(e->IsActive());
  // The hit is ten times its health and takes nothing, and the swallow query below does not list
  // the enemy either, even with a reach of 50.
  e->TakeDamage(EnemyStage::Hit(100));
  EXPECT_EQ(e->CurrentHp(), 10);
  EXPECT_TRUE(stage.container->GetAllTargetInRange(stage.world().Create("Me")->transform(), 50, 0).empty());
  // The take-over is asked for directly, without waking the enemy first, and leads from Start
  // straight to Controlled.
  e->PrepareControl(nullptr);
  EXPECT_EQ(e->CurrentState(), State::Controlled);
  EXPECT_TRUE(e->log.back() == "enter Controlled from Start");
}

TEST(EnemyStateMachine, EnemiesThinkOnGameTimeOnlyWhileTheGameIsPreparedOrPlayed) {
  EnemyStage stage({.frameSeconds = 0.1});
  auto* e = stage.AddEnemy<RecordingEnemy>();
  stage.world().Step();
  // The count after the first frame serves as the baseline, so the test does not depend on how
  // many updates that frame makes.
  const int afterStart = e->patrolUpdates;
  stage.world().Step(2);
  EXPECT_EQ(e->patrolUpdates, afterStart + 2);
  // Three frames of 0.1 seconds have passed in the state by now.
  EXPECT_NEAR(e->lastTimeInState, 0.3f, 1e-4);

  // At half speed two frames add 2 × 0.1 × 0.5 = 0.1, which takes the time from 0.3 to 0.4.
  stage.engineWorld().time().SetTimeScale(0.5f);
  stage.world().Step(2);
  EXPECT_NEAR(e->lastTimeInState, 0.4f, 1e-4);  // scaled time
  for (game::GameState s : {game::GameState::Success, game::GameState::Fail}) {
    stage.SetState(s);
    const int before = e->patrolUpdates;
    stage.world().Step(3);
    EXPECT_EQ(e->patrolUpdates, before) << game::EnumName(s);
  }
  stage.SetState(game::GameState::Prepare);
  stage.world().Step();
  // Four updates were counted before the game ended, so a fifth shows that thinking resumes in
  // Prepare.
  EXPECT_GT(e->patrolUpdates, afterStart + 4);
}

}  // namespace
