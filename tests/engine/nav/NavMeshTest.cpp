// A 20 x 20 floor with a 4 x 4 box carved out of its middle.
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavMeshWorld.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/nav/NavStripScene.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

void BuildFloor(World& w, Scene&) {
  SceneObject* level = w.CreateObject("Level");
  level->AddComponent<NavMeshSurface>();
  SceneObject* floor = w.CreateObject("Floor", &level->transform());
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  floor->AddComponent<NavMeshSource>();
  SceneObject* box = w.CreateObject("Obstacle", &level->transform());
  box->transform().SetPosition({0, 1, 0});
  box->AddComponent<BoxCollider>()->SetSize({4, 2, 4});
  box->AddComponent<NavMeshSource>()->area = NavMesh::kNotWalkable;
}

class NavFixture : public ::testing::Test {
 protected:
  TestWorld tw;
  void SetUp() override { tw.LoadScene("Nav", BuildFloor); }
  NavMeshAgent* Agent(Vec3 at) {
    SceneObject* o = tw.Create("Agent");
    o->transform().SetPosition(at);
    return o->AddComponent<NavMeshAgent>();
  }
  static bool InsideObstacle(const Vec3& p, float margin) {
    return std::abs(p.x) < 2 + margin && std::abs(p.z) < 2 + margin;
  }
};

TEST_F(NavFixture, AgentWalksAroundTheObstacleAndStopsWithinStoppingDistance) {
  ASSERT_TRUE(NavMesh::isBuilt());
  NavMeshAgent* a = Agent({0.3f, 0, -6});
  ASSERT_TRUE(a->isOnNavMesh());
  a->stoppingDistance = 0.5f;
  a->speed = 4;
  const Vec3 goal(0, 0, 6);
  ASSERT_TRUE(a->SetDestination(goal));
  EXPECT_TRUE(a->pathPending());
  bool crossed = false;
  float maxSpeed = 0;
  auto arrived = [&] {
    Vec3 p = a->transform().position();
    crossed = crossed || InsideObstacle(p, 0.3f);
    maxSpeed = std::max(maxSpeed, glm::length(a->velocity()));
    return !a->pathPending() && a->hasPath() && a->remainingDistance() <= a->stoppingDistance;
  };
  ASSERT_TRUE(tw.StepUntil(arrived, 60 * 20));
  EXPECT_FALSE(crossed);
  EXPECT_LE(maxSpeed, 4.0f + 1e-3f);
  Vec3 p = a->transform().position();
  EXPECT_LE(glm::length(Vec3(p.x, 0, p.z) - goal), 0.5f + 0.05f);
  EXPECT_NEAR(glm::length(a->pathEndPosition() - goal), 0, 0.2f);
  // Stopped there: standing still, turned toward the last leg (+Z, roughly).
  tw.Step(30);
  EXPECT_LT(glm::length(a->velocity()), 0.05f);
  EXPECT_LE(glm::length(Vec3(a->transform().position().x, 0, a->transform().position().z) - goal), 0.55f);
  EXPECT_GT(a->transform().forward().z, 0.3f);
}

TEST_F(NavFixture, RemainingDistanceFollowsThePathAroundTheObstacle) {
  NavMeshAgent* a = Agent({0, 0, -6});
  a->SetDestination({0, 0, 6});
  tw.Step();
  ASSERT_TRUE(a->hasPath());
  // Straight through would be 12; around the carved box it is longer.
  EXPECT_GT(a->remainingDistance(), 12.5f);
  EXPECT_LT(a->remainingDistance(), 17.0f);
}

// A chaser asks for its quarry's position every frame while the quarry walks; small moves
// are followed along the existing path, larger ones planned again. Either way it must go
// round the box and catch up, and then keep up while the quarry strolls on.
TEST_F(NavFixture, AChaserCatchesAWalkingTargetAndKeepsUpWithIt) {
  struct Case {
    const char* name;
    Vec3 start, quarry, step;  // quarry's start and its move per frame
  };
  const Case cases[] = {
      {"walks away behind the box", {0.2f, 0, -7}, {0, 0, 4}, {0, 0, 0.02f}},
      {"walks across behind the box", {0.2f, 0, -7}, {-6, 0, 5}, {0.03f, 0, 0}},
      {"walks toward the chaser", {7, 0, 7}, {-7, 0, -3}, {0.02f, 0, -0.01f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* a = Agent(c.start);
    ASSERT_TRUE(a->isOnNavMesh());
    a->speed = 4;
    a->stoppingDistance = 1;
    Vec3 quarry = c.quarry;
    bool crossed = false;
    auto chase = [&] {
      quarry += c.step;
      a->SetDestination(quarry);
      tw.Step();
      const Vec3 p = a->transform().position();
      crossed = crossed || InsideObstacle(p, 0.3f);
      return glm::length(Vec3(p.x - quarry.x, 0, p.z - quarry.z)) <= 1.2f;
    };
    ASSERT_TRUE(tw.StepUntil(chase, 60 * 10));
    EXPECT_FALSE(crossed);
    for (int i = 0; i < 90; ++i) chase();
    const Vec3 p = a->transform().position();
    EXPECT_LE(glm::length(Vec3(p.x - quarry.x, 0, p.z - quarry.z)), 1.3f);
    EXPECT_NEAR(glm::length(a->pathEndPosition() - quarry), 0, 0.2f);
    tw.world().Destroy(&a->object());
    tw.Step();
  }
}

// Asking for the remaining distance is only a question: chasers that ask it every frame walk
// exactly as those that never do, round the box and round each other.
TEST(NavRemainingDistance, AskingItLeavesEveryStepAsItWas) {
  auto run = [](bool ask) {
    TestWorld tw;
    tw.LoadScene("Nav", BuildFloor);
    std::vector<NavMeshAgent*> chasers;
    for (int i = 0; i < 12; ++i) {
      SceneObject* o = tw.Create("Chaser");
      o->transform().SetPosition({-8.5f + 1.5f * static_cast<float>(i), 0, i % 2 ? -8.0f : 8.0f});
      NavMeshAgent* a = o->AddComponent<NavMeshAgent>();
      a->speed = 3.0f + 0.2f * static_cast<float>(i % 4);
      a->stoppingDistance = 1;
      chasers.push_back(a);
    }
    std::vector<float> trace;
    float asked = 0;
    for (int f = 0; f < 60 * 12; ++f) {
      // The quarry circles the box, so paths bend round its corners and often change.
      const float t = static_cast<float>(f) / 60.0f;
      const Vec3 quarry(6.5f * std::cos(t * 0.8f), 0, 6.5f * std::sin(t * 0.8f));
      for (NavMeshAgent* a : chasers) {
        a->SetDestination(quarry);
        if (ask) asked += a->remainingDistance();
      }
      tw.Step();
      for (NavMeshAgent* a : chasers) {
        const Vec3 p = a->transform().position(), v = a->velocity();
        trace.insert(trace.end(), {p.x, p.y, p.z, v.x, v.z});
      }
    }
    if (ask) {
      EXPECT_GT(asked, 0);
    }
    return trace;
  };
  const std::vector<float> quiet = run(false), asking = run(true);
  ASSERT_EQ(quiet.size(), asking.size());
  size_t first = 0;
  while (first < quiet.size() && quiet[first] == asking[first]) ++first;
  EXPECT_EQ(first, quiet.size()) << "first difference at frame " << first / (12 * 5);
}

// A destination that jumps past the reach of the old path is planned afresh: the chaser turns
// round the box the other way instead of sliding its old path's end through it.
TEST_F(NavFixture, ADestinationThatJumpsIsPlannedAgain) {
  NavMeshAgent* a = Agent({0, 0, -6});
  a->speed = 4;
  a->SetDestination({-6, 0, -6});
  tw.Step(30);
  a->SetDestination({0, 0, 6});
  tw.Step();
  ASSERT_TRUE(a->hasPath());
  EXPECT_GT(a->remainingDistance(), 10.0f);
  bool crossed = false;
  ASSERT_TRUE(tw.StepUntil(
      [&] {
        crossed = crossed || InsideObstacle(a->transform().position(), 0.3f);
        return a->hasPath() && a->remainingDistance() <= 0.1f;
      },
      60 * 10));
  EXPECT_FALSE(crossed);
  EXPECT_LE(glm::length(a->transform().position() - Vec3(0, 0, 6)), 0.2f);
}

TEST_F(NavFixture, MoveByOffsetNeverLeavesTheMesh) {
  NavMeshAgent* a = Agent({8, 0, 0});
  ASSERT_TRUE(a->isOnNavMesh());
  const Vec3 offsets[] = {{100, 0, 0}, {0, 0, 100}, {-6, 0, 0}, {-3, 0, 0}, {0, 5, 0}};
  for (const Vec3& off : offsets) {
    a->Move(off);
    Vec3 p = a->transform().position();
    EXPECT_LE(std::abs(p.x), 10.0f) << off.x;
    EXPECT_LE(std::abs(p.z), 10.0f) << off.z;
    EXPECT_FALSE(InsideObstacle(p, 0.2f)) << p.x << "," << p.z;
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 0.5f));
    EXPECT_LT(hit.distance, 0.1f);
  }
}

TEST_F(NavFixture, SamplePositionFindsTheNearestPoint) {
  struct Case {
    Vec3 point;
    float radius;
    uint32_t mask;
    bool found;
    Vec3 expect;
    float tol;
  };
  const Case cases[] = {
      {{3, 5, 3}, 10, NavMesh::kAllAreas, true, {3, 0, 3}, 0.15f},
      {{3, 0.05f, -4}, 1, NavMesh::kAllAreas, true, {3, 0, -4}, 0.15f},
      {{0, 0, 2.2f}, 2, NavMesh::kAllAreas, true, {0, 0, 2.6f}, 0.2f},  // pushed off the carved box
      {{30, 0, 0}, 5, NavMesh::kAllAreas, false, {}, 0},
      {{3, 0, 3}, 5, 1u << NavMesh::kJump, false, {}, 0},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    bool found = NavMesh::SamplePosition(c.point, hit, c.radius, c.mask);
    ASSERT_EQ(found, c.found) << c.point.x << "," << c.point.z;
    EXPECT_EQ(hit.hit, c.found);
    if (!found) continue;
    EXPECT_NEAR(glm::length(hit.position - c.expect), 0, c.tol) << c.point.x << "," << c.point.z;
    EXPECT_NEAR(hit.distance, glm::length(hit.position - c.point), 1e-4f);
    EXPECT_EQ(hit.mask, 1u << NavMesh::kWalkable);
  }
}

TEST_F(NavFixture, AgentOffTheMeshSaysSoUntilWarped) {
  NavMeshAgent* a = Agent({50, 0, 50});
  EXPECT_FALSE(a->isOnNavMesh());
  EXPECT_FALSE(a->SetDestination({0, 0, 6}));
  EXPECT_FALSE(a->hasPath());
  tw.Step(5);
  EXPECT_EQ(a->transform().position(), Vec3(50, 0, 50));
  a->Move({1, 0, 0});
  EXPECT_TRUE(tw.log().ContainsError("not on a navigation mesh"));
  EXPECT_TRUE(a->Warp({5, 0, 5}));
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(a->transform().position().x, 5, 1e-3f);
  // Disabled agents are off the mesh.
  a->SetEnabled(false);
  EXPECT_FALSE(a->isOnNavMesh());
  a->SetEnabled(true);
  EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavFixture, StopKeepsThePathAndResumeWalksOn) {
  NavMeshAgent* a = Agent({-6, 0, -6});
  a->SetDestination({-6, 0, 6});
  tw.Step(30);
  Vec3 at = a->transform().position();
  EXPECT_GT(at.z, -5.5f);
  a->SetIsStopped(true);
  tw.Step(60);
  Vec3 stopped = a->transform().position();
  tw.Step(10);
  EXPECT_LT(glm::length(a->transform().position() - stopped), 1e-3f);
  EXPECT_TRUE(a->hasPath());
  a->SetIsStopped(false);
  tw.Step(30);
  EXPECT_GT(a->transform().position().z, stopped.z + 0.5f);
}

// A path given up brakes the agent where it is, instead of letting it walk on.
TEST_F(NavFixture, ResetPathBrakesAndStands) {
  NavMeshAgent* a = Agent({-6, 0, -6});
  a->SetDestination({-6, 0, 6});
  tw.Step(30);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  tw.Step(60);
  const Vec3 stood = a->transform().position();
  EXPECT_LT(glm::length(a->velocity()), 1e-3f);
  tw.Step(30);
  EXPECT_LT(glm::length(a->transform().position() - stood), 1e-3f);
}

// Agents steer round each other: two walking head-on along one line pass side by side, and a
// crowd called to one point packs round it without walking into each other.
TEST_F(NavFixture, AgentsKeepApartWhenTheirWaysMeet) {
  auto gap = [](NavMeshAgent* p, NavMeshAgent* q) {
    const Vec3 d = p->transform().position() - q->transform().position();
    return glm::length(Vec3(d.x, 0, d.z));
  };
  NavMeshAgent* east = Agent({-8, 0, -6});
  NavMeshAgent* west = Agent({8, 0, -6});
  east->SetDestination({8, 0, -6});
  west->SetDestination({-8, 0, -6});
  float closest = 100;
  for (int i = 0; i < 60 * 8; ++i) {
    tw.Step();
    closest = std::min(closest, gap(east, west));
  }
  EXPECT_GT(closest, 0.8f);  // radii 0.5 each
  EXPECT_NEAR(east->transform().position().x, 8, 0.5f);
  EXPECT_NEAR(west->transform().position().x, -8, 0.5f);
  tw.world().Destroy(&east->object());
  tw.world().Destroy(&west->object());
  tw.Step();

  std::vector<NavMeshAgent*> crowd;
  for (int i = 0; i < 30; ++i) {
    // Three rows at each end of the floor.
    const float x = -9 + static_cast<float>(i % 6) * 3.5f;
    const float z = i < 15 ? -9.0f + static_cast<float>(i / 6) : 9.0f - static_cast<float>(i / 6 - 2);
    crowd.push_back(Agent({x, 0, z}));
    crowd.back()->stoppingDistance = 0.5f;
  }
  const Vec3 meet(-6, 0, 6);
  float worst = 100;
  for (int i = 0; i < 60 * 12; ++i) {
    for (NavMeshAgent* a : crowd) a->SetDestination(meet);
    tw.Step();
    if (i < 60 * 6) continue;  // once they have gathered
    for (size_t p = 0; p < crowd.size(); ++p)
      for (size_t q = p + 1; q < crowd.size(); ++q) worst = std::min(worst, gap(crowd[p], crowd[q]));
  }
  EXPECT_GT(worst, 0.6f);
  int near = 0;
  // All of them packed round the point, in the floor's corner (about a quarter disc).
  for (NavMeshAgent* a : crowd) near += glm::length(a->transform().position() - meet) < 6.5f;
  EXPECT_EQ(near, 30);
}

// Meeting one standing in its way, an agent steps round it; a more important one, or one
// without avoidance, keeps its line and shoulders the other aside.
TEST_F(NavFixture, PriorityAndAvoidanceDecideWhoMakesWay) {
  struct Case {
    const char* name;
    int priority;
    ObstacleAvoidanceType avoidance;
    bool swerves;
  };
  const Case cases[] = {
      {"equals", 50, ObstacleAvoidanceType::HighQuality, true},
      {"more important", 1, ObstacleAvoidanceType::HighQuality, false},
      {"no avoidance", 50, ObstacleAvoidanceType::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent* stander = Agent({0, 0, -5.8f});  // a little off the walker's line
    NavMeshAgent* walker = Agent({-6, 0, -6});
    walker->avoidancePriority = c.priority;
    walker->obstacleAvoidanceType = c.avoidance;
    walker->SetDestination({6, 0, -6});
    float swerve = 0, shoved = 0;
    for (int i = 0; i < 60 * 8; ++i) {
      tw.Step();
      swerve = std::max(swerve, std::abs(walker->transform().position().z + 6));
      shoved = std::max(shoved, glm::length(stander->transform().position() - Vec3(0, 0, -5.8f)));
    }
    EXPECT_NEAR(walker->transform().position().x, 6, 0.3f);
    EXPECT_EQ(swerve > 0.4f, c.swerves) << swerve;
    EXPECT_EQ(shoved > 0.4f, !c.swerves) << shoved;
    tw.world().Destroy(&walker->object());
    tw.world().Destroy(&stander->object());
    tw.Step();
  }
}

TEST_F(NavFixture, ARebuildKeepsAgentsAndTheirDestinations) {
  NavMeshAgent* a = Agent({-6, 0, -6});
  a->stoppingDistance = 0.3f;
  a->SetDestination({6, 0, -6});
  tw.Step(10);
  // A new level part: a second floor further along X, joined to the first.
  SceneObject* more = tw.Create("More");
  more->transform().SetPosition({20, -0.5f, 0});
  more->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  more->AddComponent<NavMeshSource>();
  ASSERT_TRUE(tw->FindObjectOfType<NavMeshSurface>()->BuildNavMesh());
  EXPECT_TRUE(a->isOnNavMesh());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({25, 0, 0}, hit, 0.5f));
  ASSERT_TRUE(tw.StepUntil([&] { return a->hasPath() && a->remainingDistance() <= 0.3f; }, 600));
  EXPECT_NEAR(a->transform().position().x, 6, 0.4f);
}

TEST_F(NavFixture, SingleLoadDropsTheMeshAndTheNextSceneBuildsItsOwn) {
  tw.LoadScene("Empty", [](World&, Scene&) {});
  EXPECT_FALSE(NavMesh::isBuilt());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 5));
  tw.LoadScene("Nav");
  EXPECT_TRUE(NavMesh::isBuilt());
}

}  // namespace

namespace {

// A floor crossed by a 2 m strip of area 3 along X at z = 0.
class AreaFixture : public ::testing::Test {
 protected:
  TestWorld tw;
  void SetUp() override {
    tw.LoadScene("Areas", testing_support::BuildAreaStrip);
  }
};

TEST_F(AreaFixture, AreaMasksSelectWhereToSampleAndWalk) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, 1u << 3));
  EXPECT_EQ(hit.mask, 1u << 3);
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 3.0f, 1u << NavMesh::kWalkable));
  EXPECT_EQ(hit.mask, 1u << NavMesh::kWalkable);
  EXPECT_GE(std::abs(hit.position.z), 0.9f);

  // An agent that may not walk area 3 cannot cross the strip: its path ends on its own side.
  SceneObject* o = tw.Create("Agent");
  o->transform().SetPosition({0, 0, -5});
  auto* a = o->AddComponent<NavMeshAgent>();
  a->areaMask = 1u << NavMesh::kWalkable;
  a->speed = 5;
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  tw.StepSeconds(5);
  EXPECT_LT(a->transform().position().z, -0.9f);
  // One that may, does.
  a->areaMask = NavMesh::kAllAreas;
  a->ResetPath();
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  tw.StepSeconds(5);
  EXPECT_GT(a->transform().position().z, 4.0f);
}

TEST_F(AreaFixture, ACompletePathCrossesOnlyTheAreasAllowed) {
  EXPECT_TRUE(NavMesh::HasCompletePath({0, 0, -5}, {0, 0, 5}));
  EXPECT_FALSE(NavMesh::HasCompletePath({0, 0, -5}, {0, 0, 5}, 2, 1u << NavMesh::kWalkable));
  EXPECT_TRUE(NavMesh::HasCompletePath({-5, 0, -5}, {5, 0, -3}, 2, 1u << NavMesh::kWalkable));
  EXPECT_FALSE(NavMesh::HasCompletePath({0, 0, -5}, {0, 0, 40}));  // off the mesh
}

}  // namespace
