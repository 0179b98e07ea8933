// The crowd's own straight paths must be exactly Detour's: the seeded scenarios replay on
// them. Both are asked for the same seeded corridors over a floor strewn with blocks.
#include "engine/nav/NavStraightPath.h"

#include "tests/engine/nav/NavBlocksScene.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace engine;

namespace {

std::mt19937 gRng;
float Frand() { return std::uniform_real_distribution<float>(0, 1)(gRng); }

struct Answer {
  dtStatus status = 0;
  int n = 0;
  float verts[256 * 3];
  unsigned char flags[256];
  dtPolyRef refs[256];
};

void ExpectSame(const Answer& want, const Answer& got, int c) {
  ASSERT_EQ(want.status, got.status) << "case " << c;
  ASSERT_EQ(want.n, got.n) << "case " << c;
  ASSERT_EQ(0, std::memcmp(want.verts, got.verts, sizeof(float) * 3 * static_cast<size_t>(want.n))) << "case " << c;
  ASSERT_EQ(0, std::memcmp(want.flags, got.flags, static_cast<size_t>(want.n))) << "case " << c;
  ASSERT_EQ(0, std::memcmp(want.refs, got.refs, sizeof(dtPolyRef) * static_cast<size_t>(want.n))) << "case " << c;
}

TEST(NavStraightPath, FindsExactlyWhatDetourFindsAlongSeededCorridors) {
  testing_support::BlocksMesh blocks;
  ASSERT_TRUE(blocks.mesh && blocks.query);
  dtNavMesh* mesh = blocks.mesh.get();
  dtNavMeshQuery* query = blocks.query.get();
  NavStraightPath ours;
  ours.Attach(mesh);
  dtQueryFilter filter;
  gRng.seed(2024);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::vector<dtPolyRef> path(256);
  int longest = 0, partials = 0, turns = 0;
  for (int c = 0; c < 600; ++c) {
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    ASSERT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, Frand, &a, pa)));
    ASSERT_TRUE(dtStatusSucceed(query->findRandomPoint(&filter, Frand, &b, pb)));
    int n = 0;
    query->findPath(a, b, pa, pb, &filter, path.data(), &n, static_cast<int>(path.size()));
    ASSERT_GT(n, 0);
    longest = std::max(longest, n);
    float start[3] = {pa[0], pa[1], pa[2]}, end[3] = {pb[0], pb[1], pb[2]};
    switch (c % 6) {
      case 1:  // a start pushed off its polygon, clamped back onto its edge
        start[0] += unit(gRng) * 2;
        start[2] += unit(gRng) * 2;
        break;
      case 2:  // an end off the last polygon
        end[0] += unit(gRng) * 2;
        end[2] += unit(gRng) * 2;
        break;
      case 3:  // a start on the first portal or a few millimetres from it
        if (n > 1) {
          float l[3], r[3];
          unsigned char type;
          ASSERT_TRUE(NavStraightPath::PortalPoints(*mesh, path[0], path[1], l, r, type));
          dtVlerp(start, l, r, Frand());
          if (c % 12 == 3) {
            start[0] += unit(gRng) * 0.008f;
            start[2] += unit(gRng) * 0.008f;
          }
        }
        break;
      case 4:  // a polygon that is not on the mesh partway along
        if (n > 2) {
          path[static_cast<size_t>(1 + static_cast<int>(gRng() % static_cast<unsigned>(n - 2)))] ^= 0x5a5a0000u;
          ++partials;
        }
        break;
      default:
        break;
    }
    for (int maxStraight : {1, 2, 3, 4, 5, 256}) {
      Answer want, got;
      want.status = query->findStraightPath(start, end, path.data(), n, want.verts, want.flags, want.refs, &want.n,
                                            maxStraight);
      // Twice: the second time from the portals kept.
      for (int pass = 0; pass < 2; ++pass) {
        got.status = ours.Find(start, end, path.data(), n, got.verts, got.flags, got.refs, &got.n, maxStraight);
        ExpectSame(want, got, c);
      }
      if (maxStraight == 256) turns += want.n - 2;
    }
  }
  // The corridors were long and bent, and some broke off partway.
  EXPECT_GT(longest, 20);
  EXPECT_GT(turns, 600);
  EXPECT_GT(partials, 50);
}

}  // namespace
