/*
 * Spawns one standing soldier and steps time to show that it keeps patrolling with the hero 12
 * units away, then goes to HavingTarget within 0.2 seconds once the hero stands 4 units from it.
 */
#include "game/enemies/kinds/EnemySoldier.h"
#include "tests/support/combat/KindStage.h"

#include <gtest/gtest.h>

using namespace testing_support;
using game::EnemyBase;

TEST(KindSmoke, SoldierFromItsTemplateSeesTheHeroAhead) {
  KindStage s;
  auto* soldier = s.Spawn<game::EnemySoldier>(game::RoleType::Soldier, {0, 0, 12}, 180,
                                              [](EnemyBase& e) { e.patrolStyle = EnemyBase::PatrolStyle::Stay; });
  ASSERT_NE(soldier, nullptr);
  s.Activate();
  s.PlaceHero({0, 0, 0});
  s.StepSeconds(0.5);
  EXPECT_EQ(soldier->CurrentState(), EnemyBase::EnemyState::Patrol);
  s.PlaceHero({0, 0, 8});
  s.StepSeconds(0.2);
  EXPECT_EQ(soldier->CurrentState(), EnemyBase::EnemyState::HavingTarget);
}
