// The hero coming back out of a body, dying, being revived into a new body, and following
// level-ups, on a stage with real enemies and the shipped templates.
#include "engine/physics/Rigidbody.h"
#include "game/data/props/PlayerPropManager.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/TipSink.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using engine::Vec2;
using game::EnemyBase;
using game::GameState;
using testing_support::SwallowStage;

namespace {

constexpr Vec2 kForward{0, 80};

GameState State() { return game::GameManager::mGameState(); }

// The hero is inside the body of an enemy straight ahead (taken over without the swallow's wait).
game::PlayerBase* TakeOver(SwallowStage& s, EnemyBase* e) {
  e->PrepareControl(s.hero);
  game::GloobPlayer& hero = *s.hero;
  hero.mCurrentSwallowTarget = e;
  hero.IsControl = false;
  hero.SwallowFinish();
  return s.Slave();
}

float HeroHeight(SwallowStage& s) { return s.hero->transform().position().y; }

TEST(HeroReturn, TimeUpHopsOutAndLandsWithAShakeAttack) {
  SwallowStage s;
  EnemyBase* e = s.EnemyAt(0, 4);
  s.Activate();
  s.Step();
  game::PlayerBase* body = TakeOver(s, e);
  ASSERT_NE(body, nullptr);
  body->transform().SetPosition({3, 0, 6});
  // A bystander where the body stands; it is hit once, when the hero lands.
  EnemyBase* bystander = s.EnemyAt(0, 0);
  bystander->transform().SetPosition({4, 0, 6});
  bystander->SpawnEnemyActive();
  const int hp = bystander->CurrentHp();
  const int heroHp = s.hero->CurrentHp();
  body->LeftAttachDuration = 0.01f;
  s.Step();
  ASSERT_EQ(s.Slave(), nullptr);
  // Out and steerable at once, where the body stood.
  EXPECT_TRUE(s.hero->object().activeSelf());
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_FALSE(s.hero->mMoveRb->isKinematic());
  EXPECT_EQ(s.hero->CurrentHp(), heroHp);
  EXPECT_NEAR(s.hero->transform().position().x, 3, 1e-3f);
  EXPECT_EQ(s.players->ControlledPlayerTrans(), &s.hero->transform());
  s.StepSeconds(0.2);
  EXPECT_NEAR(HeroHeight(s), 5, 0.3f);
  EXPECT_EQ(bystander->CurrentHp(), hp);
  s.StepSeconds(0.22);
  EXPECT_NEAR(HeroHeight(s), 0, 1e-3f);
  EXPECT_EQ(hp - bystander->CurrentHp(), 1);
  // The released enemy died; the hand-over's kill was its only one.
  EXPECT_EQ(s.container->KillEnemyCount(), 1);
  EXPECT_EQ(State(), GameState::Playing);
}

TEST(HeroReturn, ABodyKilledOutFailsTheRunOnLandingAndNoSwallowStartsMeanwhile) {
  SwallowStage s;
  EnemyBase* e = s.EnemyAt(0, 4);
  s.Activate();
  s.Step();
  game::PlayerBase* body = TakeOver(s, e);
  ASSERT_NE(body, nullptr);
  EnemyBase* next = s.EnemyAt(0, 7);  // ahead of where the hero comes out
  next->SpawnEnemyActive();
  s.stick().Hold(kForward);
  body->TakeDamage(testing_support::EnemyStage::Hit(body->CurrentHp() + 5));
  ASSERT_EQ(s.Slave(), nullptr);
  EXPECT_EQ(s.hero->CurrentHp(), 0);
  EXPECT_EQ(State(), GameState::Playing);
  s.StepSeconds(0.3);
  EXPECT_EQ(s.hero->mCurrentSwallowTarget.Get(), nullptr);
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
  s.StepSeconds(0.15);
  EXPECT_EQ(State(), GameState::Fail);
  EXPECT_TRUE(s.hero->isDead);
  EXPECT_FALSE(next->IsControlled());
  // The body the hero died in is on record, not the slime.
  EXPECT_EQ(s.container->deadRoleType(), game::RoleType::Soldier);
}

TEST(HeroDeath, DyingOutsideABodyFailsTheRunOnceAndEndsTheSlowMotion) {
  SwallowStage s;
  EnemyBase* target = s.EnemyAt(0, 3);
  s.Activate();
  s.Step();
  s.stick().Hold(kForward);
  ASSERT_FLOAT_EQ(s.TimeScale(), 0.2f);
  int fails = 0;
  game::GameManager::Instance()->OnGameStateChange += game::Callback<GameState>(s.hero, [&](GameState g) { fails += g == GameState::Fail; });
  s.hero->TakeDamage(testing_support::EnemyStage::Hit(s.hero->MaxHp()));
  EXPECT_EQ(State(), GameState::Fail);
  EXPECT_FLOAT_EQ(s.TimeScale(), 1);
  EXPECT_EQ(s.container->deadRoleType(), game::RoleType::Gooler);
  EXPECT_TRUE(s.hero->mMoveRb->isKinematic());
  s.hero->Dead();
  s.Step(3);
  EXPECT_EQ(fails, 1);
  // Lifting the finger now swallows nothing.
  s.stick().LetGo();
  s.StepSeconds(1.5);
  EXPECT_EQ(s.Slave(), nullptr);
  EXPECT_FALSE(target->IsControlled());
}

TEST(HeroDeath, TheTutorialHeroCannotDie) {
  SwallowStage s;
  s.hero->IsLearning = true;
  game::TipSink::Clear();
  s.hero->TakeDamage(testing_support::EnemyStage::Hit(s.hero->MaxHp() + 10));
  EXPECT_EQ(s.hero->CurrentHp(), s.hero->MaxHp());
  EXPECT_EQ(State(), GameState::Playing);
  const auto& tips = game::TipSink::FlyTips();
  EXPECT_NE(std::find(tips.begin(), tips.end(), "Go!Control The Enemy"), tips.end());
}

// An enemy template kept out of the scene: an inactive copy nobody registers.
engine::SceneObject* Template(SwallowStage& s) {
  engine::SceneObject* shelf = s.engineWorld().CreateObjectInactive("Templates");
  testing_support::EnemyStage::EnemyOptions o;
  o.parent = &shelf->transform();
  EnemyBase* e = s.AddEnemy(o);
  return &e->transform().parent()->object();
}

TEST(HeroRevival, RevivingPutsThePlayerInANewBodyAtOnceAndPlayResumes200msLater) {
  SwallowStage s;
  // Beyond the soldier body's reach: it would shoot an enemy nearer by (a kill of its own).
  s.EnemyAt(90, 30);
  s.Activate();
  s.Step();
  engine::SceneObject* enemyTemplate = Template(s);
  s.hero->TakeDamage(testing_support::EnemyStage::Hit(s.hero->MaxHp()));
  ASSERT_EQ(State(), GameState::Fail);
  s.hero->Reborn(enemyTemplate);
  ASSERT_NE(s.Slave(), nullptr);
  EXPECT_EQ(s.Slave()->roleType, game::RoleType::Soldier);
  EXPECT_EQ(s.Slave()->CurrentHp(), s.hero->MaxHp());
  EXPECT_FALSE(s.hero->object().activeSelf());
  EXPECT_FALSE(s.hero->isDead);
  EXPECT_EQ(s.container->deadRoleType(), game::RoleType::None);
  EXPECT_EQ(s.container->KillEnemyCount(), 1);
  s.StepSeconds(0.15);
  EXPECT_EQ(State(), GameState::Fail);
  s.StepSeconds(0.1);
  EXPECT_EQ(State(), GameState::Playing);
  // One hand-over only: no second kill, the body stays where it is steered.
  s.Slave()->transform().SetPosition({5, 0, 5});
  s.StepSeconds(1);
  EXPECT_EQ(s.container->KillEnemyCount(), 1);
  EXPECT_NEAR(s.Slave()->transform().position().x, 5, 0.5f);
}

TEST(HeroRevival, WithoutAContainerTheSlimeRevivesInItsOwnBody) {
  SwallowStage s;
  engine::SceneObject* enemyTemplate = Template(s);
  s.hero->TakeDamage(testing_support::EnemyStage::Hit(s.hero->MaxHp()));
  ASSERT_EQ(State(), GameState::Fail);
  s.hero->Reborn(enemyTemplate);
  EXPECT_TRUE(s.world().log().ContainsError("Reborn"));
  EXPECT_EQ(s.Slave(), nullptr);
  EXPECT_TRUE(s.hero->IsControl);
  EXPECT_FALSE(s.hero->mMoveRb->isKinematic());
  EXPECT_EQ(s.hero->CurrentHp(), s.hero->MaxHp());
  s.StepSeconds(0.25);
  EXPECT_EQ(State(), GameState::Playing);
}

TEST(HeroLevels, AMasterLevelUpHealsFullyAndAPropertyLevelUpShiftsHealth) {
  SwallowStage s;
  s.hero->SetCurrentHp(40);
  game::EventManager::TriggerEvent<game::RoleClass>(game::EventNames::EVENT_MASTER_LEVEL_UP, game::RoleClass::Melee);
  EXPECT_EQ(s.hero->CurrentHp(), 40);
  game::EventManager::TriggerEvent<game::RoleClass>(game::EventNames::EVENT_MASTER_LEVEL_UP, game::RoleClass::Master);
  EXPECT_EQ(s.hero->CurrentHp(), s.hero->MaxHp());

  // Health level 2 raises the maximum from 100 to 120; the hero keeps what it lost.
  s.hero->SetCurrentHp(70);
  game::PlayerPropManager::Instance()->PropLevelUp(game::PropType::Hp);
  EXPECT_EQ(s.hero->MaxHp(), 120);
  EXPECT_EQ(s.hero->CurrentHp(), 90);
  // The burst shows where the steered body is, left behind in the world.
  engine::SceneObject* fx = nullptr;
  s.engineWorld().ForEachObject([&](engine::SceneObject& o) {
    if (o.name() == "LEVEL_UP_ONCE") fx = &o;
  });
  ASSERT_NE(fx, nullptr);
  EXPECT_EQ(fx->transform().parent(), nullptr);
}

}  // namespace
