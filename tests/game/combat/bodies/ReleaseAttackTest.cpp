// The boxer's dash and strike and the sword's charge: what letting go of the stick sets off,
// when the strike comes, what it hurts, and that nothing outlives the body.
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SequenceScheduler.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/bodies/PlayerBoxerMan.h"
#include "game/combat/bodies/PlayerMeleeSword.h"
#include "game/framework/core/QuindleUtils.h"
#include "tests/support/combat/BodyStage.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Vec3;
using game::RoleType;
using testing_support::BodyStage;

// Frames at which the body's animator got `trigger`.
std::vector<uint64_t> Triggers(BodyStage& s, std::string_view trigger) {
  // Records are matched by trigger name alone, and each one adds its frame, so the size of the
  // list is how often the trigger was set.
  std::vector<uint64_t> frames;
  for (const engine::AnimRecord& r : s.engineWorld().Service<engine::AnimatorSystem>().records())
    if (r.kind == engine::AnimRecord::SetTrigger && r.name == trigger) frames.push_back(r.frame);
  return frames;
}

uint64_t Frame(BodyStage& s) { return s.engineWorld().time().frameCount(); }

struct Boxer {
  BodyStage s;
  game::PlayerBoxerMan* boxer = nullptr;
  // The dummy member is declared last, but its null default is applied before this body runs, so
  // the pointer stored here stays.
  explicit Boxer(Vec3 dummyAt) {
    dummy = s.Dummy(dummyAt, 1000);
    boxer = dynamic_cast<game::PlayerBoxerMan*>(s.Steer(RoleType::BoxerMan));
    // Switched on before the stick is touched, so the first dash and strike are already in the
    // records.
    s.engineWorld().Service<engine::AnimatorSystem>().SetRecording(true);
  }
  // Steps until `done` holds (at most `seconds`): the frame it first held.
  template <class F>
  uint64_t StepUntil(F done, double seconds) {
    // The condition is tested before each step, so no step is made if it already holds. Running
    // out of time returns the current frame as well, so callers check the outcome themselves.
    for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) s.Step();
    return Frame(s);
  }
  game::EnemyBase* dummy = nullptr;
};

TEST(BoxerBody, ASprintThatEndsFreelyStrikesAtOnceAndHoldsTheBodyForHalfASecond) {
  Boxer b({0, 0, 40});
  ASSERT_NE(b.boxer, nullptr);
  b.s.HoldToward({1, 0, 0});
  b.s.stick().LetGo();
  // No step lies between letting go and this check: the dash begins inside the release itself.
  EXPECT_TRUE(b.boxer->isDash);
  EXPECT_TRUE(b.boxer->IsReleaseAttacking());
  const float x0 = b.boxer->transform().position().x;
  // Stops on the frame the sprint turns into the strike, so the distance measured next is that of
  // the sprint alone.
  const uint64_t struck = b.StepUntil([&] { return b.boxer->isRealReleaseAttack; }, 1);
  // A quarter second at 8 times its speed, along the last stick direction.
  EXPECT_NEAR(b.boxer->transform().position().x - x0, b.boxer->MoveSpeed * 8 * 0.25f, 0.6f);
  EXPECT_FALSE(b.boxer->isDash);
  b.s.Step();
  const auto strikes = Triggers(b.s, "ReleaseAttack");
  ASSERT_EQ(strikes.size(), 1u);
  EXPECT_LE(strikes[0], struck + 1) << "a wait of no time still ends on the next frame";
  EXPECT_TRUE(b.boxer->mMoveRb->isKinematic());
  // Together with the step above this is just short of the half second. The 0.1 s that follow
  // carry it past the end, so the hold is pinned from both sides.
  b.s.StepSeconds(0.45);
  EXPECT_TRUE(b.boxer->IsReleaseAttacking());
  b.s.StepSeconds(0.1);
  EXPECT_FALSE(b.boxer->IsReleaseAttacking());
  EXPECT_FALSE(b.boxer->mMoveRb->isKinematic());
}

TEST(BoxerBody, RunningIntoAnEnemyStopsTheDashAndStrikesItATenthOfASecondLater) {
  Boxer b({0, 0, 4});
  ASSERT_NE(b.boxer, nullptr);
  const int hp = b.dummy->CurrentHp();
  b.s.HoldToward({0, 0, 1});
  b.s.stick().LetGo();
  // The dash ends early here, on contact, and this frame is the start of the wait for the strike.
  const uint64_t hit = b.StepUntil([&] { return !b.boxer->isDash; }, 1);
  EXPECT_LT(b.boxer->transform().position().z, 4) << "stopped at the enemy, not past it";
  EXPECT_TRUE(b.boxer->isRealReleaseAttack);
  EXPECT_NE(b.boxer->transform().Find("boxerman_hit_enemy"), nullptr);
  b.s.StepSeconds(0.2);
  const auto strikes = Triggers(b.s, "ReleaseAttack");
  ASSERT_EQ(strikes.size(), 1u);
  // A tenth of a second is 6 frames; the tolerance of 0.034 allows about two frames either way.
  EXPECT_NEAR(static_cast<double>(strikes[0] - hit) / 60, 0.1, 0.034);
  b.s.StepSeconds(0.5);
  EXPECT_LT(b.dummy->CurrentHp(), hp) << "the strike's fist hurt it";
}

TEST(BoxerBody, LettingGoAgainWhileDashingOrStrikingStartsNothing) {
  Boxer b({0, 0, 40});
  b.s.HoldToward({0, 0, 1});
  b.s.stick().LetGo();
  // Well inside the quarter second of the sprint, so the next release falls in the middle of it.
  b.s.StepSeconds(0.1);
  b.s.HoldToward({1, 0, 0});  // during the sprint
  b.s.stick().LetGo();
  // About 0.4 s after the first release: the sprint is over and the half second of the strike is
  // still running.
  b.s.StepSeconds(0.3);
  b.s.HoldToward({-1, 0, 0});  // during the strike
  b.s.stick().LetGo();
  // About 0.8 s in all, past the 0.75 s that sprint and strike take together, so a second attack
  // would have left its triggers by now.
  b.s.StepSeconds(0.4);
  EXPECT_EQ(Triggers(b.s, "Dash").size(), 1u);
  EXPECT_EQ(Triggers(b.s, "ReleaseAttack").size(), 1u);
  EXPECT_FALSE(b.boxer->IsReleaseAttacking());
}

// Control time drains in the per-frame step and again in every physics step: 10 s last
// about 5 s at 60 frames and 50 physics steps a second.
TEST(ReleaseAttackBodies, SpendTheirControlTimeTwiceAsFast) {
  // The soldier is the plain case to compare with: its control time runs down at the normal rate.
  for (RoleType role : {RoleType::BoxerMan, RoleType::SwordMan, RoleType::MeleeSoldier}) {
    SCOPED_TRACE(game::EnumName(role));
    BodyStage s;
    s.Dummy({0, 0, 40});
    game::PlayerBase* body = s.Steer(role);
    ASSERT_NE(body, nullptr);
    ASSERT_FLOAT_EQ(body->LeftAttachDuration, 10);
    // Spent twice as fast, 4.8 s use up 9.6 of the 10, so all three bodies are still under control
    // here.
    s.StepSeconds(4.8);
    ASSERT_TRUE(body->IsControl);
    // At 5.2 s the doubled bodies would have used 10.4 and are gone, while the soldier has 10 -
    // 5.2 = 4.8 left.
    s.StepSeconds(0.4);
    const bool twice = role != RoleType::MeleeSoldier;
    // Only the pointer is compared. A body that has run out may be destroyed, so it is not used
    // again unless it is the soldier.
    EXPECT_EQ(s.Slave() == body, !twice);
    if (!twice) {
      EXPECT_NEAR(body->LeftAttachDuration, 4.8f, 0.05f);
    }
  }
}

TEST(SwordBody, ItsRammingBoxStaysOnAQuarterSecondOfRealTimeAtAFifthOfTheSpeed) {
  BodyStage s;
  s.Dummy({0, 0, 40});
  auto* sword = dynamic_cast<game::PlayerMeleeSword*>(s.Steer(RoleType::SwordMan));
  ASSERT_NE(sword, nullptr);
  engine::SceneObject* box = sword->hitWeaponGo.Get();
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->activeSelf());
  s.HoldToward({0, 0, 1});
  // Slowed before the release, so the whole charge runs under the slow scale.
  game::QuindleUtils::TimeScale(0.2f);
  s.stick().LetGo();
  EXPECT_TRUE(box->activeSelf());
  EXPECT_TRUE(sword->IsReleaseAttacking());
  // Checked at 0.2 s and again at 0.3 s of real time, on either side of the quarter second. In
  // scaled time only 0.06 s have gone by then, which is why the sprint is still on.
  s.StepSeconds(0.2);
  EXPECT_TRUE(box->activeSelf());
  s.StepSeconds(0.1);
  EXPECT_FALSE(box->activeSelf());
  EXPECT_TRUE(sword->IsReleaseAttacking()) << "the sprint runs on scaled time";
  EXPECT_FALSE(sword->mMoveRb->isKinematic());
  game::QuindleUtils::ResetTimeScale();
}

TEST(SwordBody, ABodyDestroyedDuringItsChargeLeavesNothingRunning) {
  testing_support::LogCapture log;
  BodyStage s;
  s.Dummy({0, 0, 40});
  game::PlayerBase* sword = s.Steer(RoleType::SwordMan);
  ASSERT_NE(sword, nullptr);
  engine::SequenceScheduler& sequences = s.engineWorld().scheduler();
  s.HoldToward({0, 0, 1});
  // Other sequences may already be running, so the later counts are compared with this number and
  // not with zero.
  const size_t before = sequences.runningCount();
  s.stick().LetGo();
  EXPECT_GT(sequences.runningCount(), before);
  s.StepSeconds(0.1);
  // As a switch to another body does: the root goes at once.
  s.engineWorld().Destroy(&sword->Root());
  // Long enough for a sequence left behind to wake up and log an error about the body it has lost.
  s.StepSeconds(0.5);
  EXPECT_EQ(sequences.runningCount(), before);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
