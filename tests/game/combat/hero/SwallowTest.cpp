// The slime hero's aim and swallow on a stage with real enemies, their container and the
// shipped hero and body templates.
#include "engine/camera/CameraRig.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/hero/SwallowTip.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/TipSink.h"
#include "game/data/tables/StringTemplate.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using engine::Vec2;
using game::EnemyBase;
using testing_support::SwallowStage;

namespace {

// Drives the slime hero through its stick on a staged level and checks which enemy the aim picks,
// how time slows while a target is held, and what follows a release until the enemy's body takes
// over. The usual order is enemies first, then Activate and a step, then the drag, since the pick
// works on what the stage holds at that moment. Holding and letting go act at once, so several
// checks run without a step in between. Timed checks count real seconds from the release. kForward
// is the drag that aims at an enemy placed at 0 degrees.
constexpr Vec2 kForward{0, 80};

// Counts every record the rig lists for the source, so a result is a running total and not the
// number since the last call.
int ImpulsesFrom(engine::World& w, const std::string& source) {
  const auto& all = w.Service<engine::CameraRig>().impulses();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const engine::ImpulseRecord& r) { return r.source == source; }));
}

// A missing table row gives an empty text, so a caller has to rule that out before it counts tips
// equal to the result.
std::string ReleaseText() {
  const game::StringTemplate* row = game::StringTemplate::Tem("Tip:Release");
  return row ? row->text : "";
}

// --- aiming --------------------------------------------------------------------------------

TEST(SwallowAim, PicksTheFirstCandidateUnder10DegreesElseUnder40) {
  struct Enemy {
    float degrees, distance;
  };
  // In the first case 8 degrees at distance 4 beats 12 degrees at distance 3, because an enemy
  // under 10 degrees wins although it is farther. In the second nobody is under 10, so the nearer
  // one at -30 degrees is taken; the sign of the angle does not matter.
  struct Case {
    const char* what;
    std::vector<Enemy> enemies;  // in registration order
    std::optional<size_t> pick;
  } cases[] = {
      {"the under-10 pass wins before distance", {{12, 3}, {8, 4}}, 1},
      {"only wide ones: the nearest under 40", {{35, 3}, {-30, 2}}, 1},
      {"only 45 degrees: none", {{45, 3}, {-45, 2}}, std::nullopt},
      {"equal distances keep list order", {{-5, 4}, {5, 4}}, 0},
      {"equal distances keep list order (swapped)", {{5, 4}, {-5, 4}}, 0},
      {"out of the swallow range: none", {{0, 5.5f}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new stage, so enemies and slow motion from the previous case cannot affect
    // the pick.
    SwallowStage s;
    std::vector<EnemyBase*> enemies;
    for (const Enemy& e : c.enemies) enemies.push_back(s.EnemyAt(e.degrees, e.distance));
    s.Activate();
    s.Step(2);
    s.stick().Hold(kForward);
    s.Step();
    game::SwallowTip* tip = s.hero->_swallowTip.Get();
    ASSERT_NE(tip, nullptr);
    // Checked before the branch because the circle shows during any aim, with or without a
    // candidate.
    EXPECT_TRUE(tip->mCircleTrans->object().activeSelf());
    // Tests whether an index is present, not its value: a pick of 0 is the first enemy and still
    // counts.
    if (c.pick) {
      EXPECT_EQ(s.hero->mCurrentSwallowTarget.Get(), enemies[*c.pick]);
      EXPECT_TRUE(tip->swallowLine->object().activeSelf());
      EXPECT_TRUE(tip->enableTarget->activeInHierarchy());
      EXPECT_FLOAT_EQ(s.TimeScale(), game::GloobPlayer::kAimTimeScale);
      // The physics step shrinks with the time scale. At a scale of 0.2 it is 0.02 * 0.2 = 0.004,
      // which keeps 50 physics steps per real second.
      EXPECT_FLOAT_EQ(s.engineWorld().time().fixedDeltaTime(), 0.02f * game::GloobPlayer::kAimTimeScale);
    } else {
      EXPECT_EQ(s.hero->mCurrentSwallowTarget.Get(), nullptr);
      EXPECT_FALSE(tip->swallowLine->object().activeSelf());
      EXPECT_FLOAT_EQ(s.TimeScale(), 1);
      // Lifting the finger without a pick swallows nothing.
      s.stick().LetGo();
      s.Step();
      EXPECT_TRUE(s.hero->IsControl);
      EXPECT_FLOAT_EQ(s.TimeScale(), 1);
      for (EnemyBase* e : enemies) EXPECT_FALSE(e->IsControlled());
    }
  }
}

// An enemy container that answers a fixed candidate list.
class ScriptedCandidates : public engine::Component, public game::IEnemyContainer {
 public:
  std::vector<game::SwallowTarget> list;
  // Taking the interface's slot makes code that looks up the container there receive the scripted
  // list.
  void Awake() override { game::SeamSlot<game::IEnemyContainer>::Register(this); }
  bool IsActive() const override { return true; }
  // The range and angle arguments are ignored, so an entry reaches the hero even if a real search
  // would have dropped it. The reference is to the member, so a change to the list shows at the
  // next call.
  const std::vector<game::SwallowTarget>& GetAllTargetInRange(const engine::Transform&, float, float) override {
    return list;
  }
};

TEST(SwallowAim, SkipsACandidateWhoseEnemyIsGone) {
  SwallowStage s;
  EnemyBase* gone = s.EnemyAt(0, 2);
  EnemyBase* next = s.EnemyAt(20, 3);
  auto* scripted = s.engineWorld().CreateObject("Candidates")->AddComponent<ScriptedCandidates>();
  // The second numbers match the squared distances, 2 * 2 = 4 and 3 * 3 = 9. The enemy that is
  // going away comes first with the smaller values, so it would win if it were not skipped.
  scripted->list = {{gone, 4, 2}, {next, 9, 20}};
  s.Step();
  // Destroyed now, gone at the end of the next frame: the list names it in that frame.
  s.engineWorld().Destroy(&gone->object());
  // No step may come between Destroy and this press: the press itself runs the pick while the list
  // still names the destroyed enemy.
  s.stick().Press(s.stick().Center());
  EXPECT_EQ(s.hero->mCurrentSwallowTarget.Get(), next);
  scripted->list = {{next, 9, 20}};
}

TEST(SwallowAim, HoldingOnATargetSaysReleaseEvery2SecondsOfRealTime) {
  SwallowStage s;
  s.EnemyAt(0, 3);
  s.Activate();
  s.Step();
  // The tips are kept statically, so those left by earlier tests would be counted too.
  game::TipSink::Clear();
  s.stick().Hold(kForward);
  s.StepSeconds(5);
  const auto& tips = game::TipSink::FlyTips();
  ASSERT_FALSE(ReleaseText().empty());
  // Tips at 0, 2 and 4 seconds make three within 5 real seconds. Counted in slowed time, the same
  // hold would last only 5 * 0.2 = 1 second and give a single tip.
  EXPECT_EQ(std::count(tips.begin(), tips.end(), ReleaseText()), 3);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);
}

TEST(SwallowAim, APauseWhileAimingHoldsUntilTheResume) {
  SwallowStage s;
  s.EnemyAt(0, 3);
  s.Activate();
  s.Step();
  s.stick().Hold(kForward);
  ASSERT_FLOAT_EQ(s.TimeScale(), 0.2f);
  game::GameManager* gm = game::GameManager::Instance();
  // The pause lands on top of the slow motion, so the scale goes from 0.2 to 0 and the aim must
  // not write its own value back during the next ten steps.
  gm->GamePause();
  s.Step(10);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0);
  // The release swallows, but the paused game stays paused.
  s.stick().LetGo();
  s.Step();
  EXPECT_FLOAT_EQ(s.TimeScale(), 0);
  EXPECT_FALSE(s.hero->IsControl);
  gm->GameResume();
  // The resume gives 1 and not the 0.2 that held when the pause began, because the release ended
  // the aim in the meantime.
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
}

TEST(SwallowAim, TheFirstDragStartsTheStageEvenWithoutAContainer) {
  SwallowStage::Options o;
  o.state = game::GameState::Prepare;
  SwallowStage s(o);
  auto* opening = s.engineWorld().CreateObject("OpeningCamera");
  s.hero->mFirstCamera = opening;
  // Steps without a drag leave the stage in Prepare, which shows that the drag and not the passing
  // of time starts it.
  s.Step(3);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Prepare);
  s.stick().Hold(kForward);
  EXPECT_EQ(game::GameManager::mGameState(), game::GameState::Playing);
  EXPECT_FALSE(opening->activeSelf());
}

// --- the swallow -----------------------------------------------------------------------------

// Holds on the enemy straight ahead and lifts the finger.
void AimAndRelease(SwallowStage& s) {
  s.stick().Hold(kForward);
  s.Step();
  // A failed ASSERT returns from this helper only. The calling test carries on, without the
  // release having happened.
  ASSERT_NE(s.hero->mCurrentSwallowTarget.Get(), nullptr);
  // No step follows, so the caller sees the state the release sets at once and chooses how much
  // time passes next.
  s.stick().LetGo();
}

TEST(Swallow, TheBodyTakesOver1point1SecondsOfRealTimeAfterTheRelease) {
  SwallowStage s;
  EnemyBase* target = s.EnemyAt(0, 3);
  // By the law of cosines it stands about 2.05 from the target: the root of 9 + 16 - 2 * 3 * 4 *
  // cos 30.
  EnemyBase* bystander = s.EnemyAt(30, 4);  // within 3 of where the hero lands
  s.Activate();
  s.Step();
  AimAndRelease(s);
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
  EXPECT_TRUE(target->IsControlled());
  EXPECT_TRUE(target->IsInvincible());
  ASSERT_NE(target->InstancePlayerGo(), nullptr);
  EXPECT_FALSE(target->InstancePlayerGo()->activeSelf());
  EXPECT_FALSE(s.hero->IsControl);
  // The delays count real time: a slower game does not stretch them.
  game::QuindleUtils::TimeScale(0.5f);
  // The rows bracket each event: the impulse falls between 0.40 and 0.47, the hit on the bystander
  // between 0.47 and 0.53, and the kill together with the hero's hiding between 1.05 and 1.15. All
  // counts are totals since the release.
  struct Check {
    double at;  // real seconds after the release
    int impulses, bystanderHits, kills;
    bool heroShown;
  } checks[] = {
      {0.40, 0, 0, 0, true}, {0.47, 1, 0, 0, true}, {0.53, 1, 1, 0, true},
      {1.05, 1, 1, 0, true}, {1.15, 1, 1, 1, false},
  };
  const int hp = bystander->CurrentHp();
  double t = 1.0 / 60;  // the release frame
  for (const Check& c : checks) {
    SCOPED_TRACE(c.at);
    // Steps only the time left since the previous row; the first one runs 0.40 - 1/60, about 0.383
    // seconds.
    s.StepSeconds(c.at - t);
    t = c.at;
    EXPECT_EQ(ImpulsesFrom(s.engineWorld(), "Gooler"), c.impulses);
    EXPECT_EQ(hp - bystander->CurrentHp(), c.bystanderHits);
    EXPECT_EQ(s.container->KillEnemyCount(), c.kills);
    EXPECT_EQ(s.hero->object().activeSelf(), c.heroShown);
  }
  ASSERT_NE(s.Slave(), nullptr);
  EXPECT_EQ(s.Slave()->roleType, game::RoleType::Soldier);
  EXPECT_EQ(s.players->ControlledPlayerBase.Get(), s.Slave());
  EXPECT_FALSE(target->object().activeSelf());
  // The release made the target invincible, and the hand-over has to take that off again even
  // though the enemy is now switched off.
  EXPECT_FALSE(target->IsInvincible());
}

TEST(Swallow, ThePickedBodyIsNotTheSteeredOneBeforeTheHandOver) {
  SwallowStage s;
  s.EnemyAt(0, 3);
  s.Activate();
  s.Step();
  AimAndRelease(s);
  // One second is late in the swallow but still short of the hand-over at about 1.1.
  s.StepSeconds(1.0);
  // Built hidden: it has not taken the camera or the player's place yet.
  EXPECT_EQ(s.players->ControlledPlayerTrans(), &s.hero->transform());
  EXPECT_EQ(s.Slave(), nullptr);
}

TEST(Swallow, ATargetKilledBeforeTheReleaseIsNotSwallowed) {
  SwallowStage s;
  EnemyBase* target = s.EnemyAt(0, 3, game::RoleType::Soldier, 5);
  s.Activate();
  s.Step();
  s.stick().Hold(kForward);
  ASSERT_EQ(s.hero->mCurrentSwallowTarget.Get(), target);
  // The kill comes without a step after it, so the aim gets no frame to drop the dead target and
  // the release itself has to refuse it.
  target->TakeDamage(testing_support::EnemyStage::Hit(5));
  ASSERT_TRUE(target->IsDead());
  s.stick().LetGo();
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_EQ(s.hero->mCurrentSwallowTarget.Get(), nullptr);
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
  // Runs past the 1.1 seconds of a full swallow, so a hand-over that had been scheduled anyway
  // would show here.
  s.StepSeconds(1.5);
  EXPECT_TRUE(s.hero->object().activeSelf());
  EXPECT_EQ(s.Slave(), nullptr);
}

TEST(Swallow, ATargetGoneDuringTheSwallowSendsTheHeroBackOut) {
  SwallowStage s;
  EnemyBase* target = s.EnemyAt(0, 3);
  s.Activate();
  s.Step();
  AimAndRelease(s);
  // At 0.6 seconds the landing hit is over and the hand-over is still ahead; another 0.6 then
  // passes the moment when the body would be taken.
  s.StepSeconds(0.6);
  // Destroying the parent takes the enemy with it, so the target vanishes without dying. That is
  // why no kill is counted below.
  s.engineWorld().Destroy(&target->transform().parent()->object());
  s.StepSeconds(0.6);
  EXPECT_TRUE(s.hero->object().activeSelf());
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_EQ(s.Slave(), nullptr);
  EXPECT_EQ(s.container->KillEnemyCount(), 0);
  // The hero's body must answer to physics again, or it would be back on the stage without being
  // able to move normally.
  EXPECT_FALSE(s.hero->mMoveRb->isKinematic());
}

TEST(Swallow, AnEnemyWithoutABodyTemplateIsReleasedAndTheHeroComesBack) {
  SwallowStage s;
  // No "Player_" template exists for this role number.
  EnemyBase* target = s.EnemyAt(0, 3, static_cast<game::RoleType>(77));
  s.Activate();
  s.Step();
  s.hero->mCurrentSwallowTarget = target;  // an outside swallow: no candidate filter
  s.hero->Swallow();
  EXPECT_TRUE(target->IsControlled());
  EXPECT_EQ(target->InstancePlayerGo(), nullptr);
  // The reference reads as null once the enemy is destroyed, which the raw pointer cannot tell.
  // Further down the raw pointer is only compared with the recorded events, never followed.
  const engine::Ref<EnemyBase> held(target);
  s.StepSeconds(1.2);
  EXPECT_TRUE(s.world().log().ContainsError("has no body to take over"));
  // Released as a left body is: it dies, and its container counts that death once.
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_EQ(std::count(s.killEvents.begin(), s.killEvents.end(), target), 1);
  EXPECT_EQ(s.container->KillEnemyCount(), 1);
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_TRUE(s.hero->object().activeSelf());
  EXPECT_EQ(s.Slave(), nullptr);
}

TEST(Swallow, AnOutsideSwallowUnderAHeldStickEndsTheSlowMotion) {
  SwallowStage s;
  s.EnemyAt(0, 3);
  EnemyBase* offered = s.EnemyAt(90, 2);
  s.Activate();
  s.Step();
  s.stick().Hold(kForward);
  ASSERT_FLOAT_EQ(s.TimeScale(), 0.2f);
  // At 90 degrees this enemy is outside the 40-degree limit, so the aim would not choose it. It is
  // set by hand, and Swallow follows directly so that no frame picks again.
  s.hero->mCurrentSwallowTarget = offered;
  s.hero->Swallow();
  EXPECT_TRUE(offered->IsControlled());
  // The stick is still held here, so the swallow itself has to restore normal time instead of
  // waiting for the finger to lift.
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
}

}  // namespace
