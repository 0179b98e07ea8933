// Waking an enemy: the screen-edge marker, a boss's bar and notice by mode, a static prop
// set upright; and the random walk points around where it started.
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "game/ui/hud/world/TargetIndicator.h"
#include "tests/game/enemies/TestEnemyKinds.h"
#include "tests/support/combat/EnemyStage.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec3;
using game::EnemyBase;
using game::GameType;
using testing_support::EnemyStage;

// Covers what waking does to enemies of different kinds and in different modes. The first three
// tests add enemies to a stage, wake them with Activate and compare the marker, the boss bar or
// the pose with what was set before. The last one needs no waking: it bakes a small floor into a
// walkable mesh and samples the random walk points around an enemy's start.
TEST(EnemyActivation, TheScreenEdgeMarkerWaitsHiddenUntilTheEnemyWakes) {
  EnemyStage stage;
  EnemyBase* e = stage.AddEnemy();
  auto* prop = stage.AddEnemy<enemy_test::StaticEnemy>();
  ASSERT_TRUE(e->targetIndicator);
  EXPECT_FALSE(e->targetIndicator->object().activeSelf());
  EXPECT_FALSE(prop->targetIndicator);  // props get none
  stage.Activate();
  EXPECT_TRUE(e->targetIndicator->object().activeInHierarchy());

  EnemyStage crazy({.scene = "CrazyStage", .mode = GameType::CrazyStage});
  // In this mode an ordinary enemy gets no marker at all, while a boss still does.
  EXPECT_FALSE(crazy.AddEnemy()->targetIndicator);
  EXPECT_TRUE(crazy.AddEnemy<enemy_test::BossEnemy>()->targetIndicator);
}

TEST(EnemyActivation, ABossAnnouncesItselfAndBindsTheScreenBarAsTheModeSays) {
  struct Case {
    GameType mode;
    bool crazyStageBoss;
    // Serves as the expected number of boss events and also of bar updates at waking.
    int notices;
  };
  for (const Case& c : {Case{GameType::MainStage, false, 1}, Case{GameType::CrazyStage, true, 1},
                        Case{GameType::CrazyStage, false, 0}}) {
    SCOPED_TRACE(game::EnumName(c.mode) + (c.crazyStageBoss ? " stage boss" : ""));
    EnemyStage stage({.mode = c.mode});
    EnemyBase* flagged = stage.AddEnemy({.isBoss = true});
    // Has to come before Activate, because the notice and the bar are decided at waking.
    if (c.crazyStageBoss) flagged->CrazyStageBoss();
    stage.Activate();
    EXPECT_EQ(stage.bossActiveEvents, c.notices);
    ASSERT_EQ(stage.bossBar->updates.size(), static_cast<size_t>(c.notices));
    if (c.notices) {
      EXPECT_EQ(stage.bossBar->updates[0], std::make_pair(flagged, false));
    }
    flagged->TakeDamage(EnemyStage::Hit(1));
    // One hit adds one update to a bound bar, 1 + 1 = 2; a boss that was never bound leaves the
    // bar at 0.
    EXPECT_EQ(stage.bossBar->updates.size(), static_cast<size_t>(2 * c.notices));
  }
}

TEST(EnemyActivation, AStaticPropWakesUpright) {
  EnemyStage stage;
  auto* prop = stage.AddEnemy<enemy_test::StaticEnemy>({.position = {2, 0.7f, 3}});
  // The tilts of 20 and -10 must go while the yaw of 75 stays; the height of 0.7 given above must
  // drop to 0.
  prop->transform().SetLocalEulerAngles({20, 75, -10});
  stage.Activate();
  const Vec3 e = prop->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.z, 0, 1e-3);
  EXPECT_NEAR(e.y, 75, 0.05);
  EXPECT_FLOAT_EQ(prop->transform().localPosition().y, 0);
  EXPECT_EQ(prop->TheSearchStyle(), game::ISearchTarget::SearchStyle::RangeSearch);
  EXPECT_EQ(prop->patrolStyle, EnemyBase::PatrolStyle::Stay);
}

TEST(EnemyActivation, WalkPointsLieOnTheMeshWithinFifteenOfTheStart) {
  EnemyStage stage;
  engine::SceneObject* level = stage.world().Create("Level");
  auto* surface = level->AddComponent<engine::NavMeshSurface>();
  engine::SceneObject* floor = stage.world().Create("Floor", &level->transform());
  // A box one unit high centred at -0.5 has its top at 0. It reaches 40 to each side, so the
  // circle of 15 around (5, -5) lies wholly on it.
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({80, 1, 80});
  floor->AddComponent<engine::NavMeshSource>()->area = engine::NavMesh::kEnemy;
  // The collider and the source must be in place before this call, or there is no floor to bake.
  ASSERT_TRUE(surface->BuildNavMesh());
  EnemyBase* e = stage.AddEnemy({.position = {5, 0, -5}});
  stage.world().Step();
  const uint32_t mask = 1u << engine::NavMesh::kEnemy;
  float farthest = 0;
  for (int i = 0; i < 200; ++i) {
    Vec3 p;
    ASSERT_TRUE(e->GetRandomNewWayPoint(p, mask));
    // Horizontal distance from the start at (5, -5), hence the plus on z.
    const float d = glm::length(Vec3(p.x - 5, 0, p.z + 5));
    EXPECT_LE(d, 15.05f);
    farthest = std::max(farthest, d);
  }
  // Over 200 draws the points must also spread out; a method that kept returning the start would
  // pass the upper limit alone.
  EXPECT_GT(farthest, 8);
  // This start is 460 units past the floor's edge on both axes, so no point can be found and the
  // call must report it.
  EnemyBase* lost = stage.AddEnemy({.position = {500, 0, 500}});
  stage.world().Step();
  Vec3 p;
  EXPECT_FALSE(lost->GetRandomNewWayPoint(p, mask));
}

}  // namespace
