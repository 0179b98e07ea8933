// The swallow road on a stage with a few enemies, driven only by the stick: the first drag
// starts the stage, the hero aims and swallows, steers the body until its time is up, hops
// out, swallows again, dies with that body, and is revived into a new one.
#include "game/combat/actor/HurtEffect.h"
#include "game/framework/app/GameManager.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;
using game::EnemyBase;
using game::GameState;
using testing_support::SwallowStage;

namespace {

GameState State() { return game::GameManager::mGameState(); }

// A drag of 80 pixels towards a point on the ground, as seen from above (+z is screen up).
Vec2 Towards(const Vec3& from, const Vec3& to) {
  Vec2 d(to.x - from.x, to.z - from.z);
  return d / glm::length(d) * 80.f;
}

TEST(SwallowScenario, SwallowSteerHopOutSwallowAgainDieAndRevive) {
  SwallowStage::Options o;
  o.state = GameState::Prepare;
  SwallowStage s(o);
  EnemyBase* first = s.EnemyAt(0, 3);
  EnemyBase* second = s.EnemyAt(-60, 3.5f, game::RoleType::MeleeSoldier);
  EnemyBase* ahead = s.EnemyAt(0, 8, game::RoleType::Zombie, 5000);  // beyond the swallow range
  s.Activate();
  s.Step();

  // The first drag starts the stage; holding on the enemy ahead slows time to a fifth.
  s.stick().Hold({0, 80});
  EXPECT_EQ(State(), GameState::Playing);
  s.StepSeconds(0.5);
  EXPECT_EQ(s.hero->mCurrentSwallowTarget.Get(), first);
  EXPECT_FLOAT_EQ(s.TimeScale(), 0.2f);

  // Lifting the finger: full speed at once, the kill and the body only at 1.1 s.
  s.stick().LetGo();
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
  s.StepSeconds(1.0);
  EXPECT_EQ(s.container->KillEnemyCount(), 0);
  EXPECT_EQ(s.Slave(), nullptr);
  s.StepSeconds(0.15);
  game::PlayerBase* body = s.Slave();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->roleType, game::RoleType::Soldier);
  EXPECT_EQ(s.container->KillEnemyCount(), 1);
  EXPECT_FALSE(s.hero->object().activeSelf());
  EXPECT_FLOAT_EQ(body->AttachDuration, 10);
  // A few steps towards the enemy ahead; then the soldier's gun fires at it by itself.
  double controlled = 0;  // seconds since the hand-over
  s.stick().Hold({0, 80});
  s.StepSeconds(0.6);
  s.stick().LetGo();
  controlled += 0.6 + 3.0 / 60;
  const int aheadHp = ahead->CurrentHp();
  s.StepSeconds(2);
  controlled += 2;
  EXPECT_LT(ahead->CurrentHp(), aheadHp);

  // Ten seconds of control: the warning from 5 s left, then the hero hops out.
  s.StepSeconds(4.9 - controlled);
  EXPECT_FALSE(body->isLeavingWarning);
  s.StepSeconds(0.2);
  EXPECT_TRUE(body->isLeavingWarning);
  const Vec3 bodyAt = body->transform().position();
  s.StepSeconds(4.95);
  EXPECT_EQ(s.Slave(), nullptr);
  EXPECT_TRUE(s.hero->object().activeSelf());
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_NEAR(glm::length(s.hero->transform().position() - Vec3(bodyAt.x, s.hero->transform().position().y, bodyAt.z)), 0, 0.05f);
  s.StepSeconds(0.45);
  EXPECT_NEAR(s.hero->transform().position().y, 0, 1e-3f);
  // The released enemy died; the hand-over's kill was its only one.
  EXPECT_EQ(std::count(s.killEvents.begin(), s.killEvents.end(), first), 2);
  EXPECT_EQ(s.container->KillEnemyCount(), 1);

  // The second enemy: aim at it, swallow it.
  s.stick().Hold(Towards(s.hero->transform().position(), second->transform().position()));
  s.StepSeconds(0.3);
  ASSERT_EQ(s.hero->mCurrentSwallowTarget.Get(), second);
  s.stick().LetGo();
  s.StepSeconds(1.2);
  body = s.Slave();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->roleType, game::RoleType::MeleeSoldier);
  EXPECT_EQ(s.container->KillEnemyCount(), 2);

  // Hits empty the body: the hero comes out with nothing left and fails the run on landing.
  for (int i = 0; i < 10 && s.Slave(); ++i) {
    body->TakeDamage(testing_support::EnemyStage::Hit(body->MaxHp() / 4 + 1));
    s.StepSeconds(0.2);
  }
  EXPECT_EQ(s.Slave(), nullptr);
  s.StepSeconds(0.5);
  EXPECT_EQ(State(), GameState::Fail);
  EXPECT_EQ(s.container->deadRoleType(), game::RoleType::MeleeSoldier);

  // The fail panel's revival: straight into a new body, play again 0.2 s later, one more kill.
  engine::SceneObject* shelf = s.engineWorld().CreateObjectInactive("Templates");
  testing_support::EnemyStage::EnemyOptions t;
  t.role = game::RoleType::Scientist;
  t.parent = &shelf->transform();
  EnemyBase* enemyTemplate = s.AddEnemy(t);
  s.hero->Reborn(&enemyTemplate->transform().parent()->object());
  ASSERT_NE(s.Slave(), nullptr);
  EXPECT_EQ(s.Slave()->roleType, game::RoleType::Scientist);
  EXPECT_EQ(s.container->KillEnemyCount(), 3);
  EXPECT_EQ(State(), GameState::Fail);
  s.StepSeconds(0.25);
  EXPECT_EQ(State(), GameState::Playing);
  EXPECT_FALSE(ahead->IsDead());
}

}  // namespace
