// The container's target queries, each with its own geometry: ground-plane distance and line
// of sight, the signed side angle and its fallback, the Race lane, the swallow candidates
// and their order, the enemies in range, and the range checks.
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/data/save/GameData.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec3;
using game::EnemyBase;
using game::GameType;
using testing_support::EnemyStage;

// Zero degrees gives a point on +z and 90 a point on +x, so positive angles lie to the right of a
// viewer who faces +z, and negative ones to the left.
Vec3 AtAngle(float degrees, float distance) {
  const float r = degrees * 3.14159265f / 180.0f;
  return {std::sin(r) * distance, 0, std::cos(r) * distance};  // clockwise from +z, seen from above
}

// The test framework builds a new fixture for every test, so enemies and flags do not carry over.
// The world owns the object behind me, and the pointer is good for as long as the stage lives.
class EnemyQueries : public ::testing::Test {
 protected:
  EnemyQueries() : stage() {
    me = stage.world().Create("Me");  // at the origin, facing +z
  }
  EnemyBase* At(Vec3 p) { return stage.AddEnemy({.position = p}); }
  EnemyStage stage;
  engine::SceneObject* me;
};

// The order of adding matters here: high and tieLater are both 5 away on the ground, and the one
// registered first wins until it is passed as the enemy to leave out.
TEST_F(EnemyQueries, NearestTargetMeasuresTheGroundAndNeedsALineOfSight) {
  EnemyBase* blocked = At({0, 0, 3});
  EnemyBase* high = At({0, 20, -5});  // 5 away on the ground
  EnemyBase* tieLater = At({5, 0, 0});
  EnemyBase* far = At({-8, 0, 0});
  stage.Activate();
  engine::SceneObject* wall = stage.world().Create("Wall");
  wall->SetLayer(engine::Layers::kWall);
  // The box spans z from 1.4 to 1.6 across the line from the origin to the enemy at z = 3. The
  // enemies to the side and behind stay in plain view.
  wall->transform().SetPosition({0, 0.5f, 1.5f});
  wall->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 0.2f});
  game::IEnemyContainer& c = *stage.container;
  EXPECT_EQ(c.GetNearestTarget({0, 0, 0}, 10, nullptr), high);  // the wall hides the nearer one
  EXPECT_EQ(c.GetNearestTarget({0, 0, 0}, 10, high), tieLater);
  EXPECT_EQ(c.GetNearestTarget({0, 0, 0}, 4.99f, nullptr), nullptr);
  EXPECT_EQ(c.GetNearestTarget({0, 0, 0}, 5, nullptr), high);  // the range is inclusive
  // One flag after another removes a candidate: controlled, invincible, then inactive. Once far is
  // gone as well, only the hidden enemy is left and the answer is null.
  high->SetIsControlled(true);
  tieLater->SetIsInvincible(true);
  EXPECT_EQ(c.GetNearestTarget({0, 0, 0}, 10, nullptr), far);
  far->SetIsActive(false);
  EXPECT_EQ(c.GetNearestTarget({0, 0, 0}, 10, nullptr), nullptr);
  // Seen from z = 2 the same enemy is found, so it was the wall alone that kept it out before.
  EXPECT_EQ(c.GetNearestTarget({0, 0, 2}, 10, nullptr), blocked);  // past the wall
}

TEST_F(EnemyQueries, NearestTargetWithAngleTakesTheAskedSideElseNearlyStraightAhead) {
  struct Case {
    float maxAngle;
    float at;  // signed degrees, + to the right
    float distance;
    bool found;
  };
  // With 30 asked, angles from 0 to 30 are on the asked side, and the fallback reaches 0.3 × 30 =
  // 9 degrees either way, so -5 is found and -10 is not. A negative angle mirrors this. Zero
  // accepts any direction, as the enemy at 120 shows, and the last row fails on distance, 12
  // against a range of 10.
  const Case cases[] = {
      {30, -5, 5, true},    // not on the right, but within 0.3 × 30 of straight ahead
      {30, -10, 5, false},  {30, 20, 5, true},  {30, 29.5f, 5, true},  {30, 40, 5, false},
      {30, 0, 5, true},     {-30, -20, 5, true}, {-30, 5, 5, true}, {-30, 20, 5, false},
      {0, 120, 5, true},    {30, 20, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.maxAngle) + " asked, enemy at " + std::to_string(c.at));
    // Each case has a stage of its own, so one enemy is present at a time. The viewer must be
    // created in that same world.
    EnemyStage local;
    EnemyBase* e = local.AddEnemy({.position = AtAngle(c.at, c.distance)});
    local.Activate();
    engine::Transform* got = local.container->GetNearestTargetWithAngle(local.world().Create("Me")->transform(), 10, c.maxAngle);
    EXPECT_EQ(got, c.found ? &e->transform() : nullptr);
  }
}

// The nearer enemy is 3 degrees to the left, which qualifies only through the fallback. With range
// 10 the one at 25 degrees wins although it is 8 away. With range 5 it drops out and the fallback
// is used.
TEST_F(EnemyQueries, NearestTargetWithAnglePrefersTheSideOverANearerOneAhead) {
  EnemyBase* ahead = At(AtAngle(-3, 3));
  EnemyBase* side = At(AtAngle(25, 8));
  stage.Activate();
  EXPECT_EQ(stage.container->GetNearestTargetWithAngle(me->transform(), 10, 30), &side->transform());
  EXPECT_EQ(stage.container->GetNearestTargetWithAngle(me->transform(), 5, 30), &ahead->transform());
}

// The sideways offset decides, not the distance: the two enemies 0.5 off the lane at z = 18 beat
// the one 1 off at z = 12. Equal offsets go to the enemy registered first.
TEST_F(EnemyQueries, TheRaceTargetIsWellAheadWithTheSmallestSidewaysOffset) {
  At({3, 0, 15});
  EnemyBase* best = At({-1, 0, 12});
  At({0.5f, 0, 10});  // not more than 10 ahead
  At({0, 0, 40});     // out of range
  EnemyBase* tieFirst = At({-0.5f, 0, 18});
  EnemyBase* tieSecond = At({0.5f, 0, 18});
  stage.Activate();
  EXPECT_EQ(stage.container->GetNearestTargetWithRace(me->transform(), 25), tieFirst);
  tieFirst->SetIsActive(false);
  EXPECT_EQ(stage.container->GetNearestTargetWithRace(me->transform(), 25), tieSecond);
  tieSecond->SetIsControlled(true);
  // With both ties gone the choice is between offsets 1 and 3, and the enemy at 10 still does not
  // count although its offset is 0.5.
  EXPECT_EQ(stage.container->GetNearestTargetWithRace(me->transform(), 25), best);
}

// Three of the eight others are within 4 and allowed. Left out are a boss by kind, a boss by flag,
// a controlled enemy, one whose role is not bought, and one at 4.01.
TEST_F(EnemyQueries, SwallowCandidatesAreTheNonBossesInReachNearestFirst) {
  EnemyBase* ahead = At({0, 0, 2});
  auto* prop = stage.AddEnemy<enemy_test::StaticEnemy>({.position = {-2.5f, 0, 0}});
  EnemyBase* behind = At({0, 0, -3});
  stage.AddEnemy<enemy_test::BossEnemy>({.position = {0, 0, 1}});
  At({0, 0, 1.5f})->SetIsBoss(true);
  EnemyBase* taken = At({1, 0, 0});
  EnemyBase* locked = stage.AddEnemy({.role = game::RoleType::SwordMan, .position = {1.5f, 0, 0}});
  At({0, 0, 4.01f});
  stage.Activate();
  taken->SetIsControlled(true);
  const auto& list = stage.container->GetAllTargetInRange(me->transform(), 4, 10);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].EnemyBase, ahead);
  EXPECT_FLOAT_EQ(list[0].Angle, 0);
  EXPECT_EQ(list[1].EnemyBase, prop);
  // The angle carries no sign: the prop stands to the left and still reads 90.
  EXPECT_NEAR(list[1].Angle, 90, 1e-3);
  EXPECT_EQ(list[2].EnemyBase, behind);
  EXPECT_FLOAT_EQ(list[2].RangeSqr, 9);
  EXPECT_NEAR(list[2].Angle, 180, 1e-3);
  // A role the player has not bought counts only in Race.
  game::GameData::Instance().CurrentGameType = GameType::Race;
  // In Race the locked enemy, 1.5 away, counts and moves to the front, ahead of the one at 2.
  EXPECT_EQ(stage.container->GetAllTargetInRange(me->transform(), 4, 10)[0].EnemyBase, locked);
}

TEST_F(EnemyQueries, EqualAndNearlyEqualSwallowDistancesKeepRegistrationOrder) {
  // Rings of exactly equal squared distances, and distances closer than 1 in square.
  std::vector<EnemyBase*> enemies;
  // Squared, the radii 2, 2.05 and 2.1 are 4, 4.2025 and 4.41, all less than 1 apart. A comparison
  // that rounded the difference to a whole number would treat them as equal and leave them
  // unsorted.
  const float radii[] = {3, 2.05f, 3, 2.1f, 2.0f, 3, 2.05f};
  for (int ring = 0; ring < 7; ++ring)
    for (Vec3 d : {Vec3(1, 0, 0), Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)})
      enemies.push_back(At(d * radii[ring]));
  stage.Activate();
  const auto& list = stage.container->GetAllTargetInRange(me->transform(), 5, 0);
  ASSERT_EQ(list.size(), enemies.size());
  // Enemies were added to the vector in registration order, so the index stands for that order
  // when two distances are equal.
  auto index = [&](const game::IEnemy* e) { return std::find(enemies.begin(), enemies.end(), e) - enemies.begin(); };
  for (size_t i = 1; i < list.size(); ++i) {
    ASSERT_LE(list[i - 1].RangeSqr, list[i].RangeSqr);
    if (list[i - 1].RangeSqr == list[i].RangeSqr) {
      EXPECT_LT(index(list[i - 1].EnemyBase), index(list[i].EnemyBase));
    }
  }
  // The list is the container's own, rebuilt at each call.
  const auto* first = &stage.container->GetAllTargetInRange(me->transform(), 5, 0);
  // Both calls return the same object, so a caller that keeps the reference sees its contents
  // change at the next query and must copy what it wants to keep.
  EXPECT_EQ(first, &stage.container->GetAllTargetInRange(me->transform(), 2.5f, 0));
  // Four rings of five lie within 2.5. The points straight up belong to them by full distance.
  // Measured on the ground, those of the rings at 3 would count too and give 23.
  EXPECT_EQ(first->size(), 20u);  // the rings within 2.5
}

// Unlike the target queries, this one keeps a controlled enemy: b is counted as soon as the range
// reaches 6.
TEST_F(EnemyQueries, EnemiesInRangeAreTheAwakeOnesWithinTheFullDistance) {
  EnemyBase* a = At({0, 3, 4});  // 5 away through the air
  EnemyBase* b = At({0, 0, 6});
  EnemyBase* asleep = At({1, 0, 0});
  stage.Activate();
  asleep->SetIsActive(false);
  b->SetIsControlled(true);
  stage.container->RefreshTargetEnemy(me->transform(), 5);
  ASSERT_EQ(stage.container->enemyTargetsInRange.size(), 1u);
  EXPECT_EQ(stage.container->enemyTargetsInRange[0].Get(), a);
  stage.container->RefreshTargetEnemy(me->transform(), 6);
  // The result is 2 and not 3, so each refresh replaces the list instead of adding to it.
  EXPECT_EQ(stage.container->enemyTargetsInRange.size(), 2u);
}

TEST_F(EnemyQueries, RangeChecksIncludeBothEnds) {
  using C = game::EnemyContainer;
  EXPECT_TRUE(C::AttackRangeCheck(Vec3(0), Vec3(0, 0, 3), 3.0f));
  EXPECT_FALSE(C::AttackRangeCheck(Vec3(0), Vec3(0, 0, 3.01f), 3.0f));
  // The two-value form takes a nearest and a farthest distance, and 2 and 4 themselves both pass.
  EXPECT_TRUE(C::AttackRangeCheck(Vec3(0), Vec3(0, 0, 2), engine::Vec2(2, 4)));
  EXPECT_TRUE(C::AttackRangeCheck(Vec3(0), Vec3(0, 0, 4), engine::Vec2(2, 4)));
  EXPECT_FALSE(C::AttackRangeCheck(Vec3(0), Vec3(0, 0, 1.99f), engine::Vec2(2, 4)));
  EnemyBase* boss = stage.AddEnemy<enemy_test::BossEnemy>({.position = {0, 0, 1}});
  EnemyBase* near = At({0, 0, 2});
  // The boss has been added but not woken yet, so it does not count as active.
  EXPECT_EQ(stage.container->GetActiveBoss(), nullptr);
  stage.Activate();
  EXPECT_EQ(stage.container->GetActiveBoss(), &boss->transform());
  // The boss stands at 1 and the ordinary enemy at 2, yet the second is returned, so this query
  // passes over bosses.
  EXPECT_EQ(stage.container->GetNearestEnemy(Vec3(0), 3), near);
  EXPECT_TRUE(C::IsEnemyInRange(*near, Vec3(0), 2));
}

}  // namespace
