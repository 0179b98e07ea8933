// The crowd remembers which polygons pass which filter: an agent given other areas must be
// checked against its new ones at once.
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "tests/engine/nav/NavStripScene.h"
#include "tests/support/TestWorld.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;
using testing_support::TestWorld;

namespace {

TEST(NavCrowd, AnAgentGivenOtherAreasLeavesPolygonsItMayNoLongerWalk) {
  TestWorld tw;
  tw.LoadScene("Areas", testing_support::BuildAreaStrip);
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(NavMeshBuilder::Build(tw.world(), nullptr), dtFreeNavMesh);
  ASSERT_TRUE(mesh);
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
  ASSERT_TRUE(dtStatusSucceed(query->init(mesh.get(), 256)));
  NavCrowd crowd;
  ASSERT_TRUE(crowd.Init(4, 0.5f, mesh.get()));
  crowd.EditableFilter(0).setIncludeFlags(0xffff);
  crowd.EditableFilter(1).setIncludeFlags(NavMeshBuilder::FlagOf(NavMesh::kWalkable));

  const float ext[3] = {1, 1, 1};
  auto nearest = [&](const float* at, int filter, float* out) {
    dtPolyRef ref = 0;
    query->findNearestPoly(at, ext, &crowd.Filter(filter), &ref, out);
    return ref;
  };
  dtCrowdAgentParams params{};
  params.radius = 0.4f;
  params.height = 2;
  params.maxAcceleration = 8;
  params.maxSpeed = 0.5f;
  params.collisionQueryRange = params.radius * 12;
  params.pathOptimizationRange = params.radius * 30;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.queryFilterType = 0;
  // On the strip, walking along it: its polygons pass filter 0 and are remembered so.
  const float onStrip[3] = {-5, 0.05f, 0.2f}, along[3] = {5, 0.05f, 0.2f};
  float start[3], goal[3];
  const dtPolyRef startRef = nearest(onStrip, 0, start), goalRef = nearest(along, 0, goal);
  ASSERT_TRUE(startRef && goalRef);
  const int idx = crowd.AddAgent(startRef, start, params, 50);
  ASSERT_GE(idx, 0);
  ASSERT_TRUE(crowd.RequestMoveTarget(idx, goalRef, goal));
  for (int i = 0; i < 30; ++i) crowd.Update(1.0f / 60);
  ASSERT_LT(std::fabs(crowd.Agent(idx)->npos[2]), 1.0f);

  // Now only plain ground: the polygon it stands on fails, so it is put back on plain ground
  // off the strip, rather than walking on along it.
  params.queryFilterType = 1;
  crowd.SetParams(idx, params, 50);
  crowd.Update(1.0f / 60);
  EXPECT_GE(std::fabs(crowd.Agent(idx)->npos[2]), 0.95f);
}

}  // namespace
