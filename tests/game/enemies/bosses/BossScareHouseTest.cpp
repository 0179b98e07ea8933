// ScareHouse's burrow, its summons one per second with the list of living ones, the suck
// run by its behaviour tree; Pumpkin's rhythm and walk.
#include "game/enemies/bosses/BossScareHouse.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "game/enemies/bosses/BehaviorTreeRunner.h"
#include "game/enemies/bosses/BossPumpkin.h"
#include "tests/support/combat/BossStage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using game::BossScareHouse;
using S = game::BossBase::BossBaseState;
using A = BossScareHouse::AttackType;
using testing_support::BossStage;

// Both the template registration in House and the wave entries use this path, so a wave can only
// name the prefab that was registered.
constexpr const char* kSummon = "Prefabs/Test/Summon";

// Holds a stage with one ScareHouse of 100 hp at the origin, its waves, behaviour tree and shake
// source filled in by the setup callback. The constructor neither places the hero nor activates
// the stage: a test does both, then calls Enter.
struct House {
  BossStage s;
  BossScareHouse* boss = nullptr;
  engine::ImpulseSource* shake = nullptr;

  // The last number of each entry is how many it summons, so the default wave is 3 x 2 = 6, more
  // than the four that are thrown. Tests pass 0 or 1 there for an empty or a single throw.
  explicit House(std::vector<game::OneWaveEnemy> waves = {{{{{kSummon}, 1, 2}, {{kSummon}, 1, 2}, {{kSummon}, 1, 2}}}}) {
    s.AddSummonTemplate(kSummon);
    // The suck test's figures come from this step: 2.5 s puts the end between its checks at 2.4
    // and 2.6 s, and speed 2 gives the distance the hero is drawn.
    s.stage.engineWorld().resources().AddText("BehaviorTrees/TestSuck",
                                              R"([{"step": "Pull", "seconds": 2.5, "radius": 20, "speed": 2}])");
    boss = s.AddBoss<BossScareHouse>(game::RoleType::ScareHouse, {0, 0, 0}, 100, [&](BossScareHouse& b) {
      engine::World& w = s.stage.engineWorld();
      b.summonEnemys = waves;
      engine::SceneObject* tree = w.CreateObject("Tree", &b.transform());
      auto* runner = tree->AddComponent<game::BehaviorTreeRunner>();
      // Starts disabled, so that finding it enabled after the attack begins shows that the suck
      // itself turned it on.
      runner->SetEnabled(false);
      b.behaviorTree = runner;
      b.suckActionBehavior = "BehaviorTrees/TestSuck";
      shake = w.CreateObject("Shake", &b.transform())->AddComponent<engine::ImpulseSource>();
      b.source = shake;
    });
  }
  // Enters the state directly, so the seconds a test counts start at the state's entry and not
  // when the boss would have chosen it.
  void Enter(S state) { boss->StateMachine.SwitchToState(static_cast<int>(state), true); }
  size_t Living() const { return boss->summonEnemyList.size(); }
};

TEST(BossScareHouse, TheBurrowHidesFromTwoToFiveSecondsFollowingThePlayerAndSurfacesAtEight) {
  House h;
  h.s.PutHero({0, 0, 30});
  h.s.stage.Activate();
  h.Enter(S::Moving);
  h.s.Seconds(1.9);
  EXPECT_FALSE(h.boss->IsInvincible());
  EXPECT_EQ(h.boss->transform().position().z, 0);
  // The waits add up: 1.9, 2.1, 5.0, 7.9 and 8.1 s since entry, each just beside or on a limit of
  // the burrow.
  h.s.Seconds(0.2);
  EXPECT_TRUE(h.boss->isFollowing);
  EXPECT_TRUE(h.boss->IsInvincible());
  EXPECT_EQ(h.shake->duration, h.boss->followTime);
  h.s.Seconds(2.9);  // 5 s: 3 s of following at 5 m/s
  EXPECT_FALSE(h.boss->IsInvincible());
  EXPECT_TRUE(h.boss->isStopFollowing);
  const float z = h.boss->transform().position().z;
  EXPECT_NEAR(z, 15, 2.5f);
  game::HitBoxData hit = testing_support::EnemyStage::Hit(4);
  // Without a push the hit cannot move the boss, so the later comparison with z tests the burrow
  // alone.
  hit.hitBackDistance = 0;
  h.boss->TakeDamage(hit);
  EXPECT_EQ(h.boss->CurrentHp(), 96);
  h.s.Seconds(2.9);
  EXPECT_EQ(h.boss->BossState(), S::Moving);
  EXPECT_EQ(h.boss->transform().position().z, z);  // up again: it stays
  h.s.Seconds(0.2);
  EXPECT_EQ(h.boss->BossState(), S::Attack);
}

TEST(BossScareHouse, AWaveOfSixThrowsTheFirstFourOnePerSecondAndFewerWithLivingSummons) {
  House h;
  h.s.PutHero({0, 0, 30});
  h.s.stage.Activate();
  h.Enter(S::Attack);  // no living summons, cool-down over: a throw
  ASSERT_EQ(h.boss->_attackType, A::Throw);
  // (seconds into the attack, living summons): one at 0.5, 1.5, 2.5 and 3.5 s.
  const std::vector<std::pair<double, size_t>> timeline = {{0.4, 0}, {0.6, 1}, {1.4, 1}, {1.6, 2},
                                                           {2.4, 2}, {2.6, 3}, {3.4, 3}, {3.6, 4}};
  double at = 0;
  for (const auto& [when, living] : timeline) {
    // The timeline holds absolute times, so each pass steps only the difference from the previous
    // entry.
    h.s.Seconds(when - at);
    at = when;
    EXPECT_EQ(h.Living(), living) << "at " << when;
  }
  game::EnemyBase* first = h.boss->summonEnemyList[0].Get();
  EXPECT_EQ(first->transform().localScale(), engine::Vec3(1));  // grown back in flight
  EXPECT_EQ(first->transform().parent()->localScale(), engine::Vec3(1));
  EXPECT_EQ(h.boss->throwTime, 4);
  EXPECT_EQ(h.boss->throwEndTime, 5);
  h.s.Seconds(1.5);  // past 5 s: over
  EXPECT_EQ(h.Living(), 4u);
  // The boss may already be in another state or a new attack; only staying in the finished throw
  // fails.
  EXPECT_FALSE(h.boss->BossState() == S::Attack && h.boss->_attackType == A::Throw && h.boss->isThrowingFinish);

  // Two of them go, one killed and one taken over: the list shrinks at once.
  game::EnemyBase* killed = h.boss->summonEnemyList[0].Get();
  killed->SpawnEnemyActive();
  killed->TakeDamage(testing_support::EnemyStage::Hit(99));
  // The kill has already taken its entry out, so index 0 is now another summon. If the list shrank
  // late, this would pick the dead one again.
  h.s.stage.container->RemoveEnemy(h.boss->summonEnemyList[0].Get());
  EXPECT_EQ(h.Living(), 2u);

  // Puts the last summon far in the past, so the cool-down cannot keep the boss from throwing.
  h.boss->lastSummonTime = -999;
  h.Enter(S::Attack);
  // With two living, throws come at 0.5 and 1.5 s. Three seconds also covers 2.5 s, when a wrong
  // third would appear.
  h.s.Seconds(3);
  EXPECT_EQ(h.Living(), 4u);  // only two more
}

TEST(BossScareHouse, AThrowOfNobodyEndsAfterOneSecondAndTheNextThrowStillSummons) {
  House h({{{{{kSummon}, 1, 0}}}});
  h.s.PutHero({0, 0, 30});
  h.s.stage.Activate();
  h.Enter(S::Attack);
  ASSERT_EQ(h.boss->_attackType, A::Throw);
  h.s.Seconds(1.1);
  EXPECT_EQ(h.Living(), 0u);
  EXPECT_EQ(h.boss->lastSummonTime, -999);  // no cool-down for nobody
  // The time in the state tells the old throw from a new one: after 1.1 s the old one would show
  // more than 1.05, one entered since then far less.
  EXPECT_FALSE(h.boss->BossState() == S::Attack && h.boss->_attackType == A::Throw &&
               h.boss->StateMachine.GetState(static_cast<int>(S::Attack))->TimeElapsed > 1.05f);

  h.boss->summonEnemys = {{{{{kSummon}, 1, 1}}}};
  h.Enter(S::Attack);
  ASSERT_EQ(h.boss->_attackType, A::Throw);
  h.s.Seconds(0.6);
  EXPECT_EQ(h.Living(), 1u);
}

TEST(BossScareHouse, TheSuckLastsUntilTheTreeEnds) {
  House h;
  h.s.PutHero({0, 0, 8});  // Middle
  h.s.stage.Activate();
  // A summon that has just happened starts the cool-down, which rules out a throw and leaves the
  // suck.
  h.boss->lastSummonTime = static_cast<float>(h.s.RealNow());
  h.Enter(S::Attack);
  ASSERT_EQ(h.boss->_attackType, A::Suck);
  EXPECT_TRUE(h.boss->behaviorTree->enabled());
  h.s.Seconds(2.4);
  EXPECT_EQ(h.boss->_attackType, A::Suck);
  EXPECT_NEAR(h.s.hero->transform().position().z, 8 - 2 * 2.4f, 0.1f);  // drawn in
  h.s.Seconds(0.2);
  EXPECT_FALSE(h.boss->isSucking);
  EXPECT_FALSE(h.boss->behaviorTree->enabled());
  // The runner is used again by later sucks, so a handler left on it would still be called when
  // one of those ends.
  EXPECT_EQ(h.boss->behaviorTree->OnBehaviorEnd.Count(), 0);
  EXPECT_FALSE(h.boss->BossState() == S::Attack && h.boss->_attackType == A::Suck);
}

TEST(BossPumpkin, ThreeNormalAttacksThenASuperAttackAcrossOtherStates) {
  BossStage s;
  auto* boss = s.AddBoss<game::BossPumpkin>(game::RoleType::Pumpkin, {0, 0, 0}, 100);
  s.PutHero({0, 0, 2});
  s.stage.Activate();
  using PA = game::BossPumpkin::AttackType;
  std::vector<PA> seen;
  for (int i = 0; i < 5; ++i) {
    // Passing through Idle and Moving in turn shows that the count of normal attacks survives
    // leaving the attack state.
    boss->StateMachine.SwitchToState(static_cast<int>(i % 2 ? S::Moving : S::Idle), true);
    boss->StateMachine.SwitchToState(static_cast<int>(S::Attack), true);
    seen.push_back(boss->_attackType);
  }
  EXPECT_EQ(seen, (std::vector<PA>{PA::NormalAttack, PA::NormalAttack, PA::NormalAttack, PA::SuperAttack, PA::NormalAttack}));
  s.Seconds(0.95);
  EXPECT_EQ(boss->normalAttackNumber, 1);
  EXPECT_EQ(boss->BossState(), S::Attack);
}

TEST(BossPumpkin, TheFirstWalkHeadsForTheOriginUntilItsFirstUpdate) {
  BossStage s;
  auto* boss = s.AddBoss<game::BossPumpkin>(game::RoleType::Pumpkin, {10, 0, 0}, 100);
  s.PutHero({10, 0, 30});
  s.stage.Activate();
  boss->StateMachine.SwitchToState(static_cast<int>(S::Moving), true);
  EXPECT_EQ(boss->_targetPos, engine::Vec3(0));
  s.Frames(1);
  EXPECT_NEAR(boss->_targetPos.x, 10, 0.01f);  // on the line to the player, `distance` from it
  // The player is 30 ahead, so a `distance` above 30 is capped there and the target does not fall
  // behind the boss.
  EXPECT_NEAR(30 - boss->_targetPos.z, std::min(boss->distance, 30.0f), 0.05f);
}

}  // namespace
