// The enemy and container contracts other subsystems rely on: registration, activation,
// the kill notice and count, and a death that leaves the lists.
#include "game/enemies/EnemyBase.h"
#include "game/enemies/EnemyContainer.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyBase;
using game::EnemyContainer;
using testing_support::EnemyStage;

// Follows one enemy from registration through waking to its death, then looks at the container as
// the player's side does. The first test shows the order other code can count on: the enemy is
// listed before its part wakes, hits count only after Activate, and the death updates the count,
// the notice and the list within the hit itself. The second reaches the container through
// IEnemyContainer::Instance, which is set by Activate.
TEST(EnemyContracts, AnEnemyWakesWithItsPartAndItsDeathCountsAsAKill) {
  EnemyStage stage;
  EnemyBase* e = stage.AddEnemy({.position = {0, 0, 4}, .hp = 3});
  stage.world().Step();
  ASSERT_EQ(stage.container->aliveEnemyList.size(), 1u);
  EXPECT_EQ(e->CurrentState(), EnemyBase::EnemyState::Patrol);
  EXPECT_EQ(EnemyContainer::Instance(), nullptr);

  e->TakeDamage(EnemyStage::Hit(3));  // not yet woken: no effect
  EXPECT_EQ(e->CurrentHp(), 3);

  stage.Activate();
  EXPECT_EQ(EnemyContainer::Instance(), stage.container);
  EXPECT_TRUE(e->IsActive());
  e->TakeDamage(EnemyStage::Hit(3));
  EXPECT_TRUE(e->IsDead());
  EXPECT_EQ(stage.container->KillEnemyCount(), 1);
  EXPECT_EQ(stage.killEvents, std::vector<EnemyBase*>{e});
  EXPECT_TRUE(stage.container->aliveEnemyList.empty());
  // The dead enemy's object goes at the end of the frame, so its place under the container is
  // empty only after a step.
  stage.world().Step();
  EXPECT_TRUE(stage.container->object().transform().children().empty());
  // The corpse is not among the container's children, so it outlives the enemy's object and is
  // found in the world.
  engine::SceneObject* corpse = stage.world()->Find("Dead_Soldier");
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->transform().position(), engine::Vec3(0, 0, 4));
}

TEST(EnemyContracts, ThePlayerSideSeesTheCurrentContainerThroughItsInterface) {
  EnemyStage stage;
  EnemyBase* near = stage.AddEnemy({.position = {0, 0, 2}});
  EnemyBase* far = stage.AddEnemy({.position = {0, 0, 6}});
  stage.Activate();
  game::IEnemyContainer* c = game::IEnemyContainer::Instance();
  ASSERT_NE(c, nullptr);
  engine::SceneObject* me = stage.world().Create("Me");
  EXPECT_EQ(c->GetNearestTarget({0, 0, 0}, 10, nullptr), near);
  // The last argument is left out of the search, so with the nearest excluded the next one is
  // returned.
  EXPECT_EQ(c->GetNearestTarget({0, 0, 0}, 10, near), far);
  const auto& candidates = c->GetAllTargetInRange(me->transform(), 10, 30);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0].EnemyBase, near);
  // Ranges are kept squared: the enemy at distance 6 gives 36.
  EXPECT_FLOAT_EQ(candidates[1].RangeSqr, 36);
  c->RemoveEnemy(near);  // a take-over hands the body over
  // The body handed over counts as a kill although no hit was dealt.
  EXPECT_EQ(c->KillEnemyCount(), 1);
  EXPECT_EQ(c->GetNearestTarget({0, 0, 0}, 10, nullptr), far);
}

}  // namespace
