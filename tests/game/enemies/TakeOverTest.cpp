// An enemy's side of being taken over: the hidden body it builds, the hand-over, the release
// that kills it, and the switch from one body straight to another.
#include "game/combat/actor/PlayerBase.h"
#include "game/data/config/GameConfig.h"
#include "tests/support/combat/SwallowStage.h"

#include <gtest/gtest.h>

#include <algorithm>

using game::EnemyBase;
using State = game::EnemyBase::EnemyState;
using testing_support::SwallowStage;

namespace {

int BodiesUnder(game::PlayerContainer& pc) {
  int n = 0;
  // The prefix test accepts any suffix after the name. Hidden bodies are counted too, because
  // inactive children remain in the list.
  for (engine::Transform* child : pc.transform().children()) n += child->object().name().rfind("Player_Soldier", 0) == 0;
  return n;
}

// The number of bodies is checked as well as the state, since a second request on a controlled
// enemy must reuse the body it has.
TEST(TakeOver, PrepareControlBuildsOneHiddenBodyOnlyFromALiveState) {
  struct Case {
    const char* what;
    bool activate;   // the container wakes it (Patrol); else it stays in Start, as an offered enemy
    int preparesBefore;
    bool killFirst;
    State after;
    bool body;
  } cases[] = {
      {"patrolling", true, 0, false, State::Controlled, true},
      {"never started (offered)", false, 0, false, State::Controlled, true},
      {"already controlled: still one body", true, 1, false, State::Controlled, true},
      {"dead: no body", true, 0, true, State::Dead, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SwallowStage s;
    EnemyBase* e = s.EnemyAt(0, 4);
    if (c.activate) s.Activate();
    s.Step();
    for (int i = 0; i < c.preparesBefore; ++i) e->PrepareControl(nullptr);
    // The kill comes before the request, so the enemy is already in Dead, where the take-over
    // trigger has no effect and no body is built.
    if (c.killFirst) e->TakeDamage(testing_support::EnemyStage::Hit(100));
    e->PrepareControl(s.hero);
    EXPECT_EQ(e->CurrentState(), c.after);
    EXPECT_EQ(e->InstancePlayerGo() != nullptr, c.body);
    EXPECT_EQ(BodiesUnder(*s.players), c.body ? 1 : 0);
    if (!c.body) continue;
    engine::SceneObject* body = e->InstancePlayerGo();
    EXPECT_FALSE(body->activeSelf());
    // The body hangs under the player container and not under the enemy, so switching the enemy
    // off at the hand-over does not hide it.
    EXPECT_EQ(body->transform().parent(), &s.players->transform());
    EXPECT_NEAR(glm::length(body->transform().position() - e->transform().position()), 0, 1e-4f);
    EXPECT_TRUE(e->IsInvincible());
    // Invincible until the hand-over: hits do nothing.
    const int hp = e->CurrentHp();
    e->TakeDamage(testing_support::EnemyStage::Hit(100));
    EXPECT_EQ(e->CurrentHp(), hp);
  }
}

TEST(TakeOver, ControlHandsTheEnemyToItsBody) {
  for (bool offered : {false, true}) {
    SCOPED_TRACE(offered ? "offered" : "ordinary");
    SwallowStage s;
    EnemyBase* e = s.EnemyAt(0, 4);
    e->SetIsAdEnemy(offered);
    s.Activate();
    s.Step();
    // A quarter turn makes the enemy face +x. A body left at its default rotation would face +z
    // and fail the check at the end.
    e->transform().SetRotation(engine::math::Euler(0, 90, 0));
    e->PrepareControl(s.hero);
    e->Control();
    game::PlayerBase* body = s.Slave();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->Root().activeSelf(), true);
    EXPECT_EQ(body->IsAdPlayer, offered);
    EXPECT_FALSE(e->IsInvincible());
    // The enemy's object is switched off but not destroyed, because it is needed again when the
    // body is left.
    EXPECT_FALSE(e->object().activeSelf());
    // The kill notice and the count come at the hand-over, while the enemy is not dead yet.
    EXPECT_EQ(std::count(s.killEvents.begin(), s.killEvents.end(), e), 1);
    EXPECT_EQ(s.container->KillEnemyCount(), 1);
    // The body stands where the enemy stood, facing its way.
    EXPECT_NEAR(glm::length(body->transform().forward() - engine::Vec3(1, 0, 0)), 0, 1e-4f);
  }
}

TEST(TakeOver, LeavingTheBodyKillsTheEnemyWithAPushBackAndDropsOnlyInCrazy) {
  for (game::GameType mode : {game::GameType::MainStage, game::GameType::CrazyStage}) {
    SCOPED_TRACE(static_cast<int>(mode));
    SwallowStage::Options o;
    o.mode = mode;
    SwallowStage s(o);
    // Every draw drops coins.
    game::GameConfig::ResDropWeight coins;
    coins.lootObject = game::LootObject::Coin;
    coins.baseCount = 3;
    coins.weight = 1;
    // The table is replaced by this one entry, so whether coins fall depends on the mode and not
    // on the draw.
    game::GameConfig::Instance().resDropWeight = {coins};
    EnemyBase* e = s.EnemyAt(0, 4);
    s.Activate();
    s.Step();
    e->PrepareControl(s.hero);
    e->Control();
    game::PlayerBase* body = s.Slave();
    ASSERT_NE(body, nullptr);
    // The body faces -x and the push is expected along +x, so the enemy is thrown backwards from
    // where the body was looking.
    body->transform().SetRotation(engine::math::Euler(0, -90, 0));  // facing -x
    body->EndControl(false);
    EXPECT_TRUE(e->IsCancelControl());
    EXPECT_TRUE(e->IsDead());
    EXPECT_NEAR(glm::length(e->lastHit.direction - engine::Vec3(1, 0, 0)), 0, 1e-4f);
    // The distance may lie anywhere from 0.5 to 1, so only its bounds are checked.
    EXPECT_GE(e->lastHit.hitBackDistance, 0.5f);
    EXPECT_LE(e->lastHit.hitBackDistance, 1.0f);
    // The recorded hit carries no damage, which shows that the release itself kills the enemy and
    // the hit only supplies the push.
    EXPECT_EQ(e->lastHit.dmg, 0);
    EXPECT_EQ(e->lastHit.damageType, game::DamageType::None);
    // The hand-over counted it; its death sends the notice again but counts nothing more.
    EXPECT_EQ(std::count(s.killEvents.begin(), s.killEvents.end(), e), 2);
    EXPECT_EQ(s.container->KillEnemyCount(), 1);
    const bool dropped = !s.loot->throws.empty();
    EXPECT_EQ(dropped, mode == game::GameType::CrazyStage);
  }
}

TEST(TakeOver, SwitchingBodiesKillsTheFirstEnemyAndTakesTheSecondAtOnce) {
  SwallowStage s;
  EnemyBase* first = s.EnemyAt(0, 4);
  EnemyBase* second = s.EnemyAt(90, 6);
  s.Activate();
  s.Step();
  first->PrepareControl(s.hero);
  first->Control();
  game::PlayerBase* oldBody = s.Slave();
  ASSERT_NE(oldBody, nullptr);
  // The reference is taken before the switch because it reads null once the object is destroyed,
  // where a plain pointer would say nothing about that.
  const engine::Ref<engine::SceneObject> oldRoot(&oldBody->Root());
  // No frame passes between this call and the checks, so the first enemy's death and the second
  // one's hand-over both happen inside it.
  oldBody->ChangeControlSlave(second);
  EXPECT_TRUE(first->IsDead());
  EXPECT_TRUE(second->IsControlled());
  ASSERT_NE(s.Slave(), nullptr);
  EXPECT_NE(s.Slave(), oldBody);
  EXPECT_EQ(s.Slave()->roleType, game::RoleType::Soldier);
  // Each hand-over counts one kill, and the first enemy's death on release adds none, so the total
  // is 2.
  EXPECT_EQ(s.container->KillEnemyCount(), 2);
  // The old body is removed by the end of the next frame, so the reference is read only after this
  // step.
  s.Step();
  EXPECT_EQ(oldRoot.Get(), nullptr);
}

}  // namespace
