// The boss machine: bands, forced switches and the next-state table, phases, the push, the
// pause, and the one stage finish of a boss's death.
#include "game/enemies/bosses/BossBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/save/GameData.h"
#include "game/framework/sound/Haptics.h"
#include "tests/support/combat/BossStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using game::BossBase;
using S = game::BossBase::BossBaseState;
using D = game::BossBase::DistanceType;
using testing_support::BossStage;
using testing_support::EnemyStage;

// Records the machine's callbacks; its states do nothing by themselves.
class ProbeBoss : public BossBase {
 public:
  // Holds the callbacks in call order. Tests compare the whole vector, so an exit logged after the
  // next entry, or a doubled entry, fails. Start is not recorded, nor is leaving Moving.
  std::vector<std::string> log;
  void OnEnterIdle(int) override { log.push_back("enter Idle"); }
  void OnExitIdle(int) override { log.push_back("exit Idle"); }
  void OnEnterMoving(int) override { log.push_back("enter Moving"); }
  void OnEnterAttack(int) override { log.push_back("enter Attack"); }
  void OnExitAttack(int) override { log.push_back("exit Attack"); }
  using BossBase::SwitchTo;
};

// The boss stands at the origin, so in these tests a hero put at {0, 0, z} is exactly z away from
// it.
ProbeBoss* AddProbe(BossStage& s, int hp = 100) { return s.AddBoss<ProbeBoss>(game::RoleType::Frankenstein, {0, 0, 0}, hp); }

TEST(BossBase, BandsTestNearFirstWithExclusiveUpperBoundsAndFarWithoutABody) {
  BossStage s;
  ProbeBoss* boss = AddProbe(s);
  // The ranges are lower and upper ends in x and y. The boss is reused between rows, so each row
  // sets both ranges again.
  struct Case {
    float z;
    engine::Vec2 near, middle;
    D want;
  };
  // With Near {0, 4} and Middle {4, 10}, 3.99 is Near, 4 is already Middle and 10 is already Far.
  // A distance of 1 with Near starting at 2 falls in neither band, and that gap also reads as Far.
  const Case cases[] = {
      {0, {0, 4}, {4, 10}, D::Near},       {3.99f, {0, 4}, {4, 10}, D::Near}, {4, {0, 4}, {4, 10}, D::Middle},
      {9.99f, {0, 4}, {4, 10}, D::Middle}, {10, {0, 4}, {4, 10}, D::Far},     {1, {2, 4}, {4, 10}, D::Far},
      {5, {0, 6}, {4, 10}, D::Near},  // overlapping bands favour Near
  };
  for (const Case& c : cases) {
    boss->NearRange = c.near;
    boss->MiddleRange = c.middle;
    s.PutHero({0, 0, c.z});
    EXPECT_EQ(boss->GetDistanceType(), c.want) << "at " << c.z;
  }
  // The hero is straight above the boss: a flat distance would be 0 and read as Near, while the 3D
  // distance of 3 falls in the Middle band of 2 to 10.
  s.PutHero({0, 3, 0});  // the distance is measured in 3D
  boss->NearRange = {0, 2};
  boss->MiddleRange = {2, 10};
  EXPECT_EQ(boss->GetDistanceType(), D::Middle);
  s.stage.playerContainer->SetControlledPlayerTrans(nullptr);
  EXPECT_EQ(boss->GetDistanceType(), D::Far);
  // The distance is random, so it is drawn several times and only its bounds are checked.
  for (int i = 0; i < 20; ++i) {
    const float d = boss->GetRandomDistance(D::Far);
    EXPECT_GE(d, boss->FarRange.x);
    EXPECT_LE(d, boss->FarRange.y);
  }
  // A value outside the enum must fall through to 0 instead of picking some band's range.
  EXPECT_EQ(boss->GetRandomDistance(static_cast<D>(7)), 0);
}

TEST(BossBase, WaitsInStartUntilWokenThenEveryChangeIsForced) {
  BossStage s;
  ProbeBoss* boss = AddProbe(s);
  // Running frames alone must not wake the boss; it leaves Start only on activation.
  s.Frames(3);
  EXPECT_EQ(boss->BossState(), S::Start);
  EXPECT_TRUE(boss->IsBoss());
  s.stage.Activate();
  EXPECT_EQ(boss->BossState(), S::Idle);
  EXPECT_EQ(s.stage.bossActiveEvents, 1);
  boss->OnActive();  // a repeated activation enters Idle again
  // There is no "exit Start" because the probe does not record that state. The exit between the
  // two entries shows that re-entering the same state runs the full exit and entry.
  EXPECT_EQ(boss->log, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Idle"}));

  boss->log.clear();
  boss->SetNextState();
  EXPECT_EQ(boss->BossState(), S::Moving);
  boss->SetNextState();
  EXPECT_EQ(boss->BossState(), S::Attack);
  // The half second lets the Attack clock run past 0.4, so the 0 read after the next switch can
  // only come from a restart.
  s.PutHero({0, 0, 1});  // Near: attack again, with exit, entry and a fresh clock
  s.Seconds(0.5);
  EXPECT_GT(boss->StateMachine.GetState(static_cast<int>(S::Attack))->TimeElapsed, 0.4f);
  boss->SetNextState();
  EXPECT_EQ(boss->BossState(), S::Attack);
  EXPECT_EQ(boss->StateMachine.GetState(static_cast<int>(S::Attack))->TimeElapsed, 0);
  // "enter Attack" follows "enter Moving" directly since the probe logs no exit from Moving. The
  // last two entries are the Attack to Attack switch.
  EXPECT_EQ(boss->log, (std::vector<std::string>{"exit Idle", "enter Moving", "enter Attack", "exit Attack", "enter Attack"}));
}

TEST(BossBase, FromStartAndFromAFarAttackTheDrawVariesOverTheThreeStates) {
  BossStage s;
  ProbeBoss* boss = AddProbe(s);
  // At 15 the hero is in the Far band, where the state after an attack is drawn instead of being
  // Attack again as it is in Near.
  s.PutHero({0, 0, 15});
  std::set<S> fromStart, fromAttack;
  // Sixty draws from each origin make it very unlikely that one of the three states is missed by
  // chance. The machine is put back to Start, then to Attack, before each draw because the draw
  // depends on the state it leaves.
  for (int i = 0; i < 60; ++i) {
    boss->StateMachine.SetCurrentState(static_cast<int>(S::Start));
    boss->SetNextState();
    fromStart.insert(boss->BossState());
    boss->SwitchTo(S::Attack);
    boss->SetNextState();
    fromAttack.insert(boss->BossState());
  }
  const std::set<S> all = {S::Idle, S::Moving, S::Attack};
  EXPECT_EQ(fromStart, all);
  EXPECT_EQ(fromAttack, all);
}

TEST(BossBase, PhasesRiseOneStepPerSurvivingHitAndRaiseTheWalkSpeed) {
  BossStage s;
  ProbeBoss* boss = AddProbe(s, 100);
  s.stage.Activate();
  EXPECT_EQ(boss->moveSpeed, boss->normalSpeed);
  // 25 of 100 hp remain. The phase still rises by one only, so the next hit, of a single point, is
  // what brings Phase3; the third hit finds no higher phase and changes nothing.
  boss->TakeDamage(EnemyStage::Hit(75));  // below both thresholds at once
  EXPECT_EQ(boss->Phase(), BossBase::BossPhase::Phase2);
  EXPECT_EQ(boss->moveSpeed, boss->middleSpeed);
  boss->TakeDamage(EnemyStage::Hit(1));
  EXPECT_EQ(boss->Phase(), BossBase::BossPhase::Phase3);
  EXPECT_EQ(boss->moveSpeed, boss->fastSpeed);
  boss->TakeDamage(EnemyStage::Hit(1));
  EXPECT_EQ(boss->Phase(), BossBase::BossPhase::Phase3);
}

// A boss whose model is scaled apart from it: each hit punches the boss from its own scale, so
// it keeps its size (its hand, its reach) however often it is hit.
TEST(BossBase, AHitPunchesTheBossFromItsOwnScaleNotItsModels) {
  BossStage s;
  // The model and the saved scale are set in the setup callback, so the boss has them before the
  // stage is activated and the first hit lands.
  ProbeBoss* boss = s.AddBoss<ProbeBoss>(game::RoleType::Frankenstein, {0, 0, 0}, 100, [](ProbeBoss& b) {
    engine::SceneObject* model = b.world().CreateObject("Model");
    model->transform().SetParent(&b.transform(), false);
    model->transform().SetLocalScale(engine::Vec3(2.2f));
    b.scaleModelTrans = &model->transform();
    b.saveScale = engine::Vec3(2.2f);  // as its first frame reads it from the model
  });
  s.stage.Activate();
  for (int i = 0; i < 3; ++i) {
    boss->TakeDamage(EnemyStage::Hit(1));
    // Lets each punch play out before the next hit, so an error in the restored scale would show
    // in the final value.
    s.Seconds(0.3);
  }
  // The two scales must stay apart: a punch that put the saved 2.2 onto the boss itself would
  // leave it more than twice its size.
  EXPECT_EQ(boss->transform().localScale(), engine::Vec3(1));
  EXPECT_EQ(boss->scaleModelTrans->localScale(), engine::Vec3(2.2f));
}

TEST(BossBase, APushOffTheMeshRunsBackwardsAlongTheBossAxesAndEndsWithMoving) {
  BossStage s;
  ProbeBoss* boss = AddProbe(s);
  s.PutHero({0, 0, 20});
  s.stage.Activate();
  // Cleared by hand so that finding it set later proves that the end of the push set it.
  boss->mAnimator->SetBool(BossBase::AniMoving, false);
  game::Haptics::SetEnabled(true);
  // Counts only the rigid impact, so other haptics played along the way do not disturb the
  // numbers.
  auto buzzes = [] {
    const auto& played = game::Haptics::Played();
    return std::count(played.begin(), played.end(), game::HapticTypes::RigidImpact);
  };
  game::HitBoxData hit = EnemyStage::Hit(1);
  hit.hitBackDistance = 2;
  boss->TakeDamage(hit);  // force (0, 0, 2) over 0.1 s
  EXPECT_EQ(buzzes(), 1);
  // Three times the length of the push, so a push that ran on after its 0.1 s would end beyond -2.
  s.Seconds(0.3);
  EXPECT_NEAR(boss->transform().position().z, -2, 0.001f);  // all of it, not a frame more
  EXPECT_TRUE(boss->mAnimator->GetBool(BossBase::AniMoving));
  EXPECT_EQ(boss->BossState(), S::Idle);

  boss->TakeDamage(EnemyStage::Hit(1, game::DamageType::Fire));  // no buzz for a burn
  EXPECT_EQ(buzzes(), 1);
}

TEST(BossBase, PausedInPrepareTheBossKeepsItsClockAndItsPush) {
  BossStage s;
  ProbeBoss* boss = AddProbe(s);
  s.PutHero({0, 0, 20});
  s.stage.Activate();
  s.Seconds(0.5);
  // Taken just before the pause. The clock is compared for equality afterwards, so even one frame
  // counted during Prepare fails.
  const float idle = boss->StateMachine.GetState(static_cast<int>(S::Idle))->TimeElapsed;
  s.stage.SetState(game::GameState::Prepare);
  // The push arrives while the game is paused. It must neither move the boss nor be lost: z stays
  // 0 for two seconds, then drops by about 1 once play resumes.
  boss->HitBack({0, 0, 1});
  s.Seconds(2);
  EXPECT_EQ(boss->StateMachine.GetState(static_cast<int>(S::Idle))->TimeElapsed, idle);
  EXPECT_EQ(boss->transform().position().z, 0);
  s.stage.SetState(game::GameState::Playing);
  s.Seconds(0.2);
  EXPECT_LT(boss->transform().position().z, -0.9f);
}

TEST(BossBase, ADeathFinishesTheStageOnceAndInCrazyOnlyForTheCrazyStageBoss) {
  struct Case {
    game::GameType mode;
    bool crazyStageBoss;
    // Also tells whether the stage finishes: the same flag gives the expected clear count of 1 or
    // 0.
    bool othersDie;
  };
  // In CrazyStage an ordinary boss dies alone and the stage goes on; only one marked by
  // CrazyStageBoss ends it as in MainStage.
  const Case cases[] = {{game::GameType::MainStage, false, true},
                        {game::GameType::CrazyStage, false, false},
                        {game::GameType::CrazyStage, true, true}};
  for (const Case& c : cases) {
    EnemyStage::Options o;
    o.mode = c.mode;
    BossStage s(o);
    game::EnemyBase* other = s.stage.AddEnemy({.position = {5, 0, 5}, .hp = 3});
    ProbeBoss* boss = AddProbe(s, 10);
    if (c.crazyStageBoss) boss->CrazyStageBoss();
    s.stage.Activate();
    // The hit equals the boss's full 10 hp. The other enemy is never hit, so its death can only
    // follow from the boss's.
    boss->TakeDamage(EnemyStage::Hit(10));
    EXPECT_EQ(boss->BossState(), S::Dead);
    EXPECT_EQ(other->IsDead(), c.othersDie) << static_cast<int>(c.mode);
    // Time enough for a delayed finish to arrive, and for a second one to show in the count.
    s.Seconds(3);
    EXPECT_EQ(s.stage.part->levelClearCount, c.othersDie ? 1 : 0);
  }
}

}  // namespace
