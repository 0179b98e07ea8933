// A soldier walking its patrol path and a melee enemy searching with its vision cone notice
// the hero as the player steers it past them with the stick, chase it and hurt it; the hero
// runs off, they give the chase up and go back to their path and their post.
#include "engine/core/Transform.h"
#include "game/enemies/kinds/EnemyMeleeSoldier.h"
#include "game/enemies/kinds/EnemySoldier.h"
#include "tests/support/combat/KindStage.h"

#include <gtest/gtest.h>

using engine::Vec3;
using game::EnemyBase;
using State = game::EnemyBase::EnemyState;
using testing_support::KindStage;

namespace {
float Flat(const Vec3& a, const Vec3& b) { return glm::length(Vec3(a.x - b.x, 0, a.z - b.z)); }
}  // namespace

TEST(EnemyKindsScenario, APatrolAndAWatchNoticeChaseHurtAndLoseTheSteeredHero) {
  KindStage s;
  // The soldier walks up and down the stage's middle, towards the hero on its way down.
  game::PatrolPath* path = s.Path({{0, 0, 20}, {0, 0, 13}});
  auto* soldier = s.Spawn<game::EnemySoldier>(game::RoleType::Soldier, {0, 0, 20}, 180, [&](EnemyBase& e) {
    e.patrolStyle = EnemyBase::PatrolStyle::PatrolWithPath;
    e.patrolPath = path;
  });
  const Vec3 post(4, 0, 6);  // looking across the hero's way
  auto* guard = s.Spawn<game::EnemyMeleeSoldier>(game::RoleType::SuitMelee, post, 270);
  ASSERT_NE(soldier, nullptr);
  ASSERT_NE(guard, nullptr);
  ASSERT_EQ(soldier->TheSearchStyle(), game::ISearchTarget::SearchStyle::ScanArea);
  ASSERT_EQ(guard->TheSearchStyle(), game::ISearchTarget::SearchStyle::ScanArea);
  ASSERT_EQ(guard->patrolStyle, EnemyBase::PatrolStyle::Stay);
  s.players->IsPlayerDebug = false;  // the hero is really hurt here
  s.hero->SetMaxHp(100000);
  s.hero->SetCurrentHp(100000);
  s.PlaceHero({0, 0, -2});
  s.Activate();
  s.StepSeconds(1);
  EXPECT_EQ(soldier->CurrentState(), State::Patrol);
  EXPECT_EQ(guard->CurrentState(), State::Patrol);

  // Forward past the guard towards the soldier.
  s.stick().Hold({0, 80});
  bool guardSaw = false, soldierSaw = false;
  for (int i = 0; i < 60 * 4 && !(guardSaw && soldierSaw); ++i) {
    s.Step();
    guardSaw = guardSaw || guard->CurrentState() == State::HavingTarget;
    soldierSaw = soldierSaw || soldier->CurrentState() == State::HavingTarget;
  }
  s.stick().LetGo();
  EXPECT_TRUE(guardSaw);
  EXPECT_TRUE(soldierSaw);

  // They close in and hurt it.
  const int hp = s.hero->CurrentHp();
  s.StepSeconds(4);
  EXPECT_LT(s.hero->CurrentHp(), hp);

  // The hero runs off down the stage; both give up and go home.
  s.stick().Hold({0, -80});
  s.StepSeconds(6);
  s.stick().LetGo();
  ASSERT_TRUE(s.world().StepUntil([&] {
    return soldier->CurrentState() == State::Patrol && guard->CurrentState() == State::Patrol &&
           Flat(guard->transform().position(), post) < 1.0f;
  }, 60 * 30));
  EXPECT_FALSE(soldier->HaveTarget());
  EXPECT_FALSE(guard->HaveTarget());
  // The soldier walks its path again: back to a node, then on to the other.
  auto atNode = [&](int i) { return Flat(soldier->transform().position(), path->GetPositionOfPathNode(i)) < 0.6f; };
  ASSERT_TRUE(s.world().StepUntil([&] { return atNode(0) || atNode(1); }, 60 * 20));
  const int first = atNode(0) ? 0 : 1;
  EXPECT_TRUE(s.world().StepUntil([&] { return atNode(1 - first); }, 60 * 20));
  EXPECT_EQ(soldier->CurrentState(), State::Patrol);
}
