// Frankenstein's attacks: the swing, the leap's window, and the throw that follows the
// throw clip's two events, with its cool-down on real time.
#include "game/enemies/bosses/BossFrankenstein.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/bullets/thrown/BulletThrowEnemy.h"
#include "game/combat/weapons/melee/MeleeAttackAnimationEvent.h"
#include "tests/support/combat/BossStage.h"

#include <gtest/gtest.h>

namespace {

using game::BossFrankenstein;
using S = game::BossBase::BossBaseState;
using A = BossFrankenstein::AttackType;
using testing_support::BossStage;

// Used both to register the template and to name it in the wave entries, so the two always match.
constexpr const char* kSummon = "Prefabs/Test/Summon";

// A stage with one Frankenstein at the origin and the parts its attacks use: throw point, landing
// marker and the relay through which the throw clip's events reach it. Tests place the hero first,
// activate the stage, then force an attack, since the attack is chosen on entry from the distance
// and the summon cool-down.
struct Frank {
  BossStage s;
  BossFrankenstein* boss = nullptr;
  game::MeleeAttackAnimationEvent* relay = nullptr;
  engine::SceneObject* weapon = nullptr;

  // Waves: `waves` of one entry of `count`; with four or more waves it never throws.
  explicit Frank(int waves = 1, int count = 1) {
    s.AddSummonTemplate(kSummon);
    boss = s.AddBoss<BossFrankenstein>(game::RoleType::Frankenstein, {0, 0, 0}, 100, [&](BossFrankenstein& b) {
      engine::World& w = s.stage.engineWorld();
      relay = b.object().AddComponent<game::MeleeAttackAnimationEvent>();
      b.throwPointGo = w.CreateObject("ThrowPoint", &b.transform());
      b.throwPointGo->transform().SetLocalPosition({0, 0.5f, 1.5f});
      // The marker starts hidden and holds the inner ring as its child, so showing or hiding the
      // marker takes the ring with it.
      engine::SceneObject* marker = w.CreateObject("Indicator", &b.transform());
      b.JumpDownIndicatorInsideTrans = &w.CreateObject("Inside", &marker->transform())->transform();
      marker->SetActive(false);
      b.JumpDownIndicatorGo = marker;
      b.MyCollider = b.object().GetComponent<engine::Collider>();
      weapon = w.CreateObject("Weapon", &b.transform());
      weapon->SetActive(false);
      // Each wave has one entry: the template, level 2, and how many to make. The throw test reads
      // that level back from the held enemy.
      for (int i = 0; i < waves; ++i) b.summonEnemys.push_back({{{{kSummon}, 2, count}}});
    });
  }
  // The switch is forced so that Attack can be entered again while already in it, which makes the
  // boss choose its attack anew.
  void Attack() { boss->StateMachine.SwitchToState(static_cast<int>(S::Attack), true); }
  float InState() const { return boss->StateMachine.GetState(boss->StateMachine.CurrentState())->TimeElapsed; }
  // The boss is in the alive list too, so it is skipped. Gives null when nobody has been summoned.
  game::EnemyBase* Summoned() const {
    for (auto& e : s.stage.container->aliveEnemyList)
      if (e && e.Get() != boss) return e.Get();
    return nullptr;
  }
};

TEST(BossFrankenstein, NearSwingsForItsTimeAndAttacksAgain) {
  Frank f;
  f.s.PutHero({0, 0, 2});
  f.s.stage.Activate();
  // Stamping the summon as just done starts the cool-down, which keeps a throw from taking the
  // place of the swing.
  f.boss->lastSummonTime = static_cast<float>(f.s.RealNow());
  f.Attack();
  EXPECT_EQ(f.boss->_attackType, A::Melee);
  f.s.Seconds(1.9);
  EXPECT_EQ(f.boss->BossState(), S::Attack);
  // 2.1 s in all: the swing ended at about 2 s and Near chose Attack again, so the state is the
  // same but its clock reads about 0.1.
  f.s.Seconds(0.2);
  EXPECT_EQ(f.boss->BossState(), S::Attack);
  EXPECT_LT(f.InState(), 0.2f);  // a fresh swing
}

TEST(BossFrankenstein, TheLeapIsUntouchableFromTwoSecondsAndLandsAfterFour) {
  Frank f(4);  // as many waves as summons allowed: never throws
  f.s.PutHero({0, 0, 7});
  f.s.stage.Activate();
  f.Attack();
  ASSERT_EQ(f.boss->_attackType, A::Jump);
  EXPECT_TRUE(f.boss->MyCollider->isTrigger());
  f.s.Seconds(1.9);
  // Before two seconds the boss is still on the ground: it can be hurt and has not moved, though
  // its collider is already a trigger.
  EXPECT_FALSE(f.boss->IsInvincible());
  EXPECT_EQ(f.boss->transform().position().z, 0);
  f.s.Seconds(1.1);  // 3 s: in the air over the player, the ring half grown
  EXPECT_TRUE(f.boss->IsInvincible());
  EXPECT_TRUE(f.boss->JumpDownIndicatorGo->activeSelf());
  EXPECT_NEAR(f.boss->transform().position().z, 7, 0.01f);  // 10 m/s, never past the player
  // The ring grows from 2 s to 4 s, so at 3 s it is at (3 - 2) / 2 = 0.5. The boss needs only 0.7
  // s for the 7 m and then waits above the player.
  EXPECT_NEAR(f.boss->JumpDownIndicatorInsideTrans->localScale().x, 0.5f, 0.02f);
  const int hp = f.boss->CurrentHp();
  f.boss->TakeDamage(testing_support::EnemyStage::Hit(5));
  EXPECT_EQ(f.boss->CurrentHp(), hp);
  // 4.05 s in all. Landing makes the collider solid and hides the ring, but the boss stays
  // invincible a little longer, until the leap itself ends.
  f.s.Seconds(1.05);  // landed
  EXPECT_FALSE(f.boss->MyCollider->isTrigger());
  EXPECT_FALSE(f.boss->JumpDownIndicatorGo->activeSelf());
  EXPECT_EQ(f.boss->JumpDownIndicatorInsideTrans->localScale().x, 0);
  EXPECT_TRUE(f.boss->IsInvincible());
  f.s.Seconds(0.5);  // 4.5 s: over, hurtable again
  // By now the boss may have started something new, even another leap. The check therefore fails
  // only if the old leap, with its clock past 4.5, still protects the boss.
  EXPECT_FALSE(f.boss->IsInvincible() && f.boss->_attackType == A::Jump && f.InState() > 4.5f);
  f.boss->TakeDamage(testing_support::EnemyStage::Hit(5));
  EXPECT_EQ(f.boss->CurrentHp(), hp - 5);
}

TEST(BossFrankenstein, TheThrowHoldsThePickedEnemyUntilTheReleaseEventThenItWakesOnImpact) {
  Frank f;
  f.s.PutHero({0, 0, 7});
  f.s.stage.Activate();
  f.Attack();  // Middle with a summon allowed: a throw, not a leap
  ASSERT_EQ(f.boss->_attackType, A::Throw);
  // Entering the throw adds the listener; the counts of 0 at the end show that leaving it takes
  // both listeners off again, so repeated throws do not pile them up.
  EXPECT_EQ(f.relay->mThrowEventCalled.Count(), 1);
  f.s.Seconds(0.6);  // past the show event
  game::EnemyBase* held = f.Summoned();
  ASSERT_NE(held, nullptr);
  // While held, the enemy exists but is inactive, and as a child of the throw point it follows the
  // boss's hand.
  EXPECT_FALSE(held->IsActive());
  EXPECT_TRUE(held->IsSpawnEnemy());
  EXPECT_EQ(held->CurrentLevel(), 2);
  EXPECT_TRUE(held->transform().IsChildOf(f.boss->throwPointGo->transform()));
  f.s.Seconds(1.2);  // past the release
  EXPECT_TRUE(f.boss->isThrowed);
  EXPECT_FALSE(held->transform().IsChildOf(f.boss->transform()));
  // After the release the enemy no longer hangs under the boss but under the object that flies it,
  // hence the search through its parents.
  auto* flight = held->object().GetComponentInParent<game::BulletThrowEnemy>();
  ASSERT_NE(flight, nullptr);
  f.s.Seconds(1.3);  // the attack ends past 3 s; the listeners go
  EXPECT_NE(f.boss->_attackType, A::Throw);
  EXPECT_EQ(f.relay->mThrowEventCalled.Count(), 0);
  EXPECT_EQ(f.relay->mThrowShowEventCalled.Count(), 0);
  EXPECT_TRUE(held->IsActive());  // it struck the player on the way
}

TEST(BossFrankenstein, ThrowsAtOnceThenOnlyAfterTwentyRealSecondsEvenAcrossAPause) {
  Frank f;
  f.s.PutHero({0, 0, 7});
  f.s.stage.Activate();
  f.Attack();
  ASSERT_EQ(f.boss->_attackType, A::Throw);
  f.s.Seconds(0.5);  // the show event stamps the cool-down
  f.s.stage.SetState(game::GameState::Prepare);
  // In Prepare the state clock stands still but real time runs on. About 15 s have passed since
  // the stamp, fewer than twenty, so the next attack is a leap.
  f.s.Seconds(15);
  f.s.stage.SetState(game::GameState::Playing);
  f.Attack();
  EXPECT_EQ(f.boss->_attackType, A::Jump);
  f.s.stage.SetState(game::GameState::Prepare);
  // Brings the total since the stamp to just over 15 + 5.2 = 20.2 s, so the throw is allowed
  // again.
  f.s.Seconds(5.2);
  f.s.stage.SetState(game::GameState::Playing);
  f.Attack();
  EXPECT_EQ(f.boss->_attackType, A::Throw);
}

TEST(BossFrankenstein, FarWithoutASummonLeavesAttackInTheFrameItEntered) {
  Frank f(4);
  f.s.PutHero({0, 0, 15});
  f.s.stage.Activate();
  // The state that follows is drawn at random, so one pass would prove little. No frame runs
  // between the switch and the check: the boss has left Attack by the time the call returns.
  for (int i = 0; i < 20; ++i) {
    f.Attack();
    EXPECT_NE(f.boss->BossState(), S::Attack);
  }
}

TEST(BossFrankenstein, AWaveOfNobodyEndsTheThrowOnItsClock) {
  // One wave with a count of 0: the throw is still chosen, but there is nobody to hold or release.
  Frank f(1, 0);
  f.s.PutHero({0, 0, 7});
  f.s.stage.Activate();
  f.Attack();
  ASSERT_EQ(f.boss->_attackType, A::Throw);
  // With no enemy in flight the attack must neither stop early nor hang: it is still running at
  // 2.9 s and over by 3.1 s.
  f.s.Seconds(2.9);
  EXPECT_EQ(f.boss->_attackType, A::Throw);
  EXPECT_EQ(f.Summoned(), nullptr);
  f.s.Seconds(0.2);
  EXPECT_NE(f.boss->_attackType, A::Throw);
}

}  // namespace
