// Gorvan's summons behind it, the shout's window and damage, the poison aura of its last
// phase, and a death in the middle of a summon.
#include "game/enemies/bosses/BossGorvan.h"

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "tests/support/combat/BossStage.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using game::BossGorvan;
using S = game::BossBase::BossBaseState;
using A = BossGorvan::GorvanAttackType;
using testing_support::BossStage;
using testing_support::EnemyStage;

constexpr const char* kSummon = "Prefabs/Test/Summon";

// A stage with one Gorvan at the origin, its shout and poison streams, and the phone it shows
// while summoning. As the attack is picked on entry, tests set the hero's place and the summon
// cool-down before calling Attack.
struct Gorvan {
  BossStage s;
  BossGorvan* boss = nullptr;

  Gorvan() {
    s.AddSummonTemplate(kSummon);
    boss = s.AddBoss<BossGorvan>(game::RoleType::Gorvan, {0, 0, 0}, 100, [&](BossGorvan& b) {
      engine::World& w = s.stage.engineWorld();
      // One wave asking for six enemies of level 1, more than the four there is room for, so the
      // limit shows.
      b.summonEnemys = {{{{{kSummon}, 1, 6}}}};
      b.rangeWeapon = w.CreateObject("Words", &b.transform())->AddComponent<game::BulletContinueBase>();
      b.poisonEffect = w.CreateObject("Poison", &b.transform())->AddComponent<game::BulletContinueBase>();
      b.rangeWeapon->maxLifeTime = 0;  // streams live as long as their holder
      b.poisonEffect->maxLifeTime = 0;
      b.mobilephoneShow = w.CreateObject("Phone", &b.transform());
      b.mobilephoneShow->SetActive(false);
    });
  }
  void Attack() { boss->StateMachine.SwitchToState(static_cast<int>(S::Attack), true); }
  // Matches by the start of the name, so an object whose name has something appended is found too.
  std::vector<engine::SceneObject*> Effects(const char* name) {
    std::vector<engine::SceneObject*> out;
    for (auto* p : s.stage.engineWorld().FindObjectsOfType<engine::ParticleSystem>(true))
      if (p->object().name().starts_with(name)) out.push_back(&p->object());
    return out;
  }
};

TEST(BossGorvan, ASummonPlacesTwoColumnsBehindTheBossAndOnlyAsManyAsThereIsRoom) {
  Gorvan g;
  g.s.PutHero({0, 0, 30});
  g.s.stage.Activate();
  g.Attack();  // Far, summon allowed
  ASSERT_EQ(g.boss->_attackType, A::Summon);
  EXPECT_TRUE(g.boss->mobilephoneShow->activeSelf());
  std::vector<engine::Vec3> at;
  for (engine::SceneObject* e : g.Effects("tank_appear_loop")) at.push_back(e->transform().position());
  // The boss faces the hero along +z, so behind it is -z: rows at -2 and -4, each with a place 4
  // to either side, and the -4 side comes first.
  const std::vector<engine::Vec3> want = {{-4, 0.02f, -2}, {4, 0.02f, -2}, {-4, 0.02f, -4}, {4, 0.02f, -4}};
  ASSERT_EQ(at.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_LT(engine::math::Magnitude(at[i] - want[i]), 0.001f) << i;
  g.s.Seconds(1.9);
  EXPECT_TRUE(g.boss->summonEnemyList.empty());
  g.s.Seconds(0.2);  // made 2 s after the summon, hurled forward
  ASSERT_EQ(g.boss->summonEnemyList.size(), 4u);
  g.s.Seconds(1);
  EXPECT_FALSE(g.boss->mobilephoneShow->activeSelf());

  // Two leave; the next summon, once the cool-down has run, fills their places only.
  g.s.stage.container->RemoveEnemy(g.boss->summonEnemyList[0].Get());
  // Index 0 again, because removing an enemy from the container also takes it out of the boss's
  // list and the next one moves up.
  g.s.stage.container->RemoveEnemy(g.boss->summonEnemyList[0].Get());
  ASSERT_EQ(g.boss->summonEnemyList.size(), 2u);
  // The first summon's effects are cleared, and a frame is run for the destruction to happen, so
  // that the next search finds only new ones.
  for (engine::SceneObject* e : g.Effects("tank_appear_loop")) g.s.stage.engineWorld().Destroy(e);
  g.s.Frames(1);
  g.boss->lastSummonTime = -999;
  // The places follow the boss: from x = 10 the two free ones are at 10 - 4 = 6 and 10 + 4 = 14.
  g.boss->transform().SetPosition({10, 0, 0});
  g.Attack();
  at.clear();
  for (engine::SceneObject* e : g.Effects("tank_appear_loop")) at.push_back(e->transform().position());
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0].x, 6, 0.001f);
  EXPECT_NEAR(at[1].x, 14, 0.001f);
}

TEST(BossGorvan, WithoutASummonMiddleShoutsAndFarDoesNotAttack) {
  Gorvan g;
  g.s.PutHero({0, 0, 7});
  g.s.stage.Activate();
  // Puts the summon on cool-down, which leaves the shout as the attack for Middle and nothing for
  // Far.
  g.boss->lastSummonTime = static_cast<float>(g.s.RealNow());
  g.Attack();
  ASSERT_EQ(g.boss->_attackType, A::Shoot);
  g.s.Seconds(1.9);
  EXPECT_FALSE(g.boss->rangeWeapon->IsFiring());
  // The shout starts at about 2 s, so the stream is silent at 1.9 s and firing at 2.1 s. It is
  // still on at 4.3 s and off by 4.5 s.
  g.s.Seconds(0.2);
  ASSERT_TRUE(g.boss->rangeWeapon->IsFiring());
  const int damage = g.boss->rangeWeapon->damage;
  EXPECT_GE(damage, 1);
  EXPECT_LE(damage, 9);
  g.s.Seconds(2.2);
  // The damage is drawn at random when the stream starts, so a restart would most likely show as
  // another number.
  EXPECT_EQ(g.boss->rangeWeapon->damage, damage);  // a running stream is not restarted
  g.s.Seconds(0.2);
  EXPECT_FALSE(g.boss->rangeWeapon->IsFiring());

  g.s.PutHero({0, 0, 30});
  for (int i = 0; i < 10; ++i) {
    g.Attack();
    EXPECT_NE(g.boss->BossState(), S::Attack);
  }
}

TEST(BossGorvan, TheShoutDrawsOneToNineAndAnEmptyRangeGivesItsLowerEnd) {
  Gorvan g;
  g.s.PutHero({0, 0, 7});
  g.s.stage.Activate();
  g.boss->lastSummonTime = static_cast<float>(g.s.RealNow());
  auto shout = [&] {
    // Stamped before every attack: sixty shouts take about two minutes, and the cool-down could
    // otherwise run out and bring a summon instead.
    g.boss->lastSummonTime = static_cast<float>(g.s.RealNow());
    g.Attack();
    g.s.Seconds(2.05);
    return g.boss->rangeWeapon->damage;
  };
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) seen.insert(shout());
  ASSERT_FALSE(seen.empty());
  // The set is sorted, so its first and last elements are the lowest and highest damage drawn;
  // both ends have to turn up.
  EXPECT_EQ(*seen.begin(), 1);
  EXPECT_EQ(*seen.rbegin(), 9);
  g.boss->junkWordDamage = {5, 5};
  EXPECT_EQ(shout(), 5);
}

TEST(BossGorvan, ThePoisonStartsOnTheHitThatReachesTheLastPhase) {
  Gorvan g;
  g.s.PutHero({0, 0, 30});
  g.s.stage.Activate();
  // Set before the hits so that the stream carries it when the phase change starts it.
  g.boss->poisonDamage = 3;
  g.boss->TakeDamage(EnemyStage::Hit(75));  // past both thresholds: Phase2 only
  EXPECT_FALSE(g.boss->poisonEffect->IsFiring());
  // The first hit left 25 hp but moved the boss up one phase only. This one reaches the last
  // phase, and with it the poison.
  g.boss->TakeDamage(EnemyStage::Hit(1));
  EXPECT_TRUE(g.boss->poisonEffect->IsFiring());
  EXPECT_EQ(g.boss->poisonEffect->damage, 3);
}

TEST(BossGorvan, KilledMidSummonNothingAppearsAfterAndTheStageFinishesOnce) {
  Gorvan g;
  g.s.PutHero({0, 0, 30});
  g.s.stage.Activate();
  g.Attack();
  ASSERT_EQ(g.boss->_attackType, A::Summon);
  // Halfway through the two seconds between the summon and its enemies, so they are still pending
  // when the boss dies.
  g.s.Seconds(1);
  g.boss->TakeDamage(EnemyStage::Hit(100));
  // Runs well past the moment the enemies were due. Neither the alive list nor the world may then
  // hold an enemy, the boss included.
  g.s.Seconds(3);
  EXPECT_TRUE(g.s.stage.container->aliveEnemyList.empty());
  EXPECT_TRUE(g.s.stage.engineWorld().FindObjectsOfType<game::EnemyBase>(true).empty());
  EXPECT_EQ(g.s.stage.part->levelClearCount, 1);
}

}  // namespace
