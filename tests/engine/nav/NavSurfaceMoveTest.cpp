// The crowd moves its corridors' ends itself and must land exactly where Detour's corridor
// lands: the seeded scenarios replay on it. Twin corridors, one moved by Detour and one by us,
// take the same seeded steps: short strides within a polygon, strides across several, long
// jumps into walls and off the mesh.
#include "engine/nav/NavSurfaceMove.h"

#include "engine/nav/NavStraightPath.h"

#include "tests/engine/nav/NavBlocksScene.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace engine;

namespace {

std::mt19937 gRng;
float Frand() { return std::uniform_real_distribution<float>(0, 1)(gRng); }

void ExpectSame(const dtPathCorridor& want, const dtPathCorridor& got, int c, int step) {
  ASSERT_EQ(0, std::memcmp(want.getPos(), got.getPos(), sizeof(float) * 3)) << "case " << c << " step " << step;
  ASSERT_EQ(0, std::memcmp(want.getTarget(), got.getTarget(), sizeof(float) * 3)) << "case " << c << " step " << step;
  ASSERT_EQ(want.getPathCount(), got.getPathCount()) << "case " << c << " step " << step;
  ASSERT_EQ(0, std::memcmp(want.getPath(), got.getPath(), sizeof(dtPolyRef) * static_cast<size_t>(want.getPathCount())))
      << "case " << c << " step " << step;
}

TEST(NavSurfaceMove, MovesCorridorEndsExactlyAsDetourDoes) {
  testing_support::BlocksMesh blocks;
  ASSERT_TRUE(blocks.mesh && blocks.query);
  dtNavMeshQuery* query = blocks.query.get();
  dtQueryFilter filter;
  gRng.seed(99);
  std::uniform_real_distribution<float> unit(-1, 1);
  constexpr int kMaxPath = NavSurfaceMove::kMaxPath;
  std::vector<dtPolyRef> path(kMaxPath);
  dtPathCorridor theirs, ours;
  ASSERT_TRUE(theirs.init(kMaxPath));
  ASSERT_TRUE(ours.init(kMaxPath));
  NavStraightPath paths;
  paths.Attach(blocks.mesh.get());
  int crossed = 0, stopped = 0;
  for (int c = 0; c < 300; ++c) {
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    ASSERT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, Frand, &a, pa)));
    ASSERT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, Frand, &b, pb)));
    int n = 0;
    query->findPath(a, b, pa, pb, &filter, path.data(), &n, kMaxPath);
    ASSERT_GT(n, 0);
    // Now and then a corridor that doubles back at both ends, as merged corridors may: a move
    // that stays on an end's polygon then cuts the corridor short.
    if (c % 10 == 9 && n >= 2) {
      path.insert(path.begin(), {path[0], path[1]});
      path.insert(path.begin() + n + 2, {path[static_cast<size_t>(n)], path[static_cast<size_t>(n + 1)]});
      n += 4;
    }
    for (dtPathCorridor* k : {&theirs, &ours}) {
      k->reset(a, pa);
      k->setCorridor(pb, path.data(), n);
    }
    for (int step = 0; step < 40; ++step) {
      const bool target = step % 3 == 2;
      const float* from = target ? theirs.getTarget() : theirs.getPos();
      const float reach = step % 7 == 0 ? 6.0f : step % 2 ? 1.2f : 0.1f;
      const float to[3] = {from[0] + unit(gRng) * reach, from[1] + unit(gRng) * 0.5f, from[2] + unit(gRng) * reach};
      const dtPolyRef firstBefore = theirs.getPath()[0];
      bool want, got;
      if (target) {
        want = theirs.moveTargetPosition(to, query, &filter);
        got = NavSurfaceMove::MoveTargetPosition(ours, to, *query, filter, kMaxPath, &paths);
      } else {
        want = theirs.movePosition(to, query, &filter);
        got = NavSurfaceMove::MovePosition(ours, to, *query, filter, kMaxPath, &paths);
      }
      ASSERT_EQ(want, got) << "case " << c << " step " << step;
      ExpectSame(theirs, ours, c, step);
      // The moves noted where their ends lie: the straight path between them is still Detour's.
      float wantCorners[8 * 3], gotCorners[8 * 3];
      int nwant = 0, ngot = 0;
      const dtStatus ws = query->findStraightPath(theirs.getPos(), theirs.getTarget(), theirs.getPath(),
                                                  theirs.getPathCount(), wantCorners, nullptr, nullptr, &nwant, 8);
      const dtStatus gs = paths.Find(ours.getPos(), ours.getTarget(), ours.getPath(), ours.getPathCount(), gotCorners,
                                     nullptr, nullptr, &ngot, 8);
      ASSERT_EQ(ws, gs) << "case " << c << " step " << step;
      ASSERT_EQ(nwant, ngot) << "case " << c << " step " << step;
      ASSERT_EQ(0, std::memcmp(wantCorners, gotCorners, sizeof(float) * 3 * static_cast<size_t>(nwant)))
          << "case " << c << " step " << step;
      if (!target && theirs.getPath()[0] != firstBefore) ++crossed;
      if (!target && dtVdist2D(theirs.getPos(), to) > 0.01f) ++stopped;
    }
  }
  // Steps left their polygon, and some were stopped by walls.
  EXPECT_GT(crossed, 500);
  EXPECT_GT(stopped, 200);
}

// A search bounded by its limits: a long stride over a mesh of many small polygons reaches
// more of them than a move keeps, and the nodes and queue it may use run out.
TEST(NavSurfaceMove, LongStridesStopWhereDetourStops) {
  testing_support::BlocksMesh blocks;
  ASSERT_TRUE(blocks.mesh && blocks.query);
  dtNavMesh* mesh = blocks.mesh.get();
  dtNavMeshQuery* query = blocks.query.get();
  dtQueryFilter filter;
  gRng.seed(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  int full = 0;
  for (int c = 0; c < 400; ++c) {
    dtPolyRef a = 0;
    float pa[3];
    ASSERT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, Frand, &a, pa)));
    const float to[3] = {pa[0] + unit(gRng) * 30, pa[1], pa[2] + unit(gRng) * 30};
    float want[3], got[3];
    dtPolyRef wantVisited[16], gotVisited[16];
    int nwant = 0, ngot = 0;
    const dtStatus ws = query->moveAlongSurface(a, pa, to, &filter, want, wantVisited, &nwant, 16);
    const dtStatus gs = NavSurfaceMove::MoveAlongSurface(*mesh, a, pa, to, filter, got, gotVisited, &ngot, 16);
    ASSERT_EQ(ws, gs) << "case " << c;
    ASSERT_EQ(0, std::memcmp(want, got, sizeof(want))) << "case " << c;
    ASSERT_EQ(nwant, ngot) << "case " << c;
    ASSERT_EQ(0, std::memcmp(wantVisited, gotVisited, sizeof(dtPolyRef) * static_cast<size_t>(nwant))) << "case " << c;
    if (dtStatusDetail(ws, DT_BUFFER_TOO_SMALL)) ++full;
  }
  EXPECT_GT(full, 5);
}

}  // namespace
