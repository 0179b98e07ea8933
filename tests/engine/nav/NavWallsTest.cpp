// The crowd's own wall gathering must leave exactly what Detour's dtLocalBoundary::update
// leaves (the same polygons, the same segments in the same order, to the bit): the seeded
// scenarios replay on it. Both gather around the same seeded positions of a mesh with
// pillars, a strip of another area and a deck over the floor reached by a ramp.
#include "engine/nav/NavWalls.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

using namespace engine;
using testing_support::TestWorld;

namespace {

void AddBox(World& w, const char* name, Vec3 pos, Vec3 size, int area, Vec3 euler = Vec3(0)) {
  SceneObject* o = w.CreateObject(name);
  o->transform().SetPosition(pos);
  o->transform().SetEulerAngles(euler);
  o->AddComponent<BoxCollider>()->SetSize(size);
  o->AddComponent<NavMeshSource>()->area = area;
}

void BuildYard(World& w, Scene&) {
  AddBox(w, "Floor", {0, -0.5f, 0}, {40, 1, 40}, NavMesh::kWalkable);
  AddBox(w, "Strip", {0, 0.025f, -8}, {40, 0.05f, 2}, NavMesh::kEnemy);
  int i = 0;
  for (float x : {-12.0f, -5.0f, 3.0f, 11.0f})
    for (float z : {-14.0f, 0.0f, 9.0f}) {
      const float s = 1.0f + static_cast<float>(i++ % 3);
      AddBox(w, "Pillar", {x, 1, z + static_cast<float>(i % 2)}, {s, 2, s * 0.7f}, NavMesh::kNotWalkable,
             {0, static_cast<float>(i) * 17.0f, 0});
    }
  // A ramp up to a deck that spans the floor 3 m above it.
  AddBox(w, "Ramp", {-8, 1.5f, 15}, {12, 0.2f, 4}, NavMesh::kWalkable, {0, 0, 14.5f});
  AddBox(w, "Deck", {6, 3, 15}, {16, 0.2f, 4}, NavMesh::kWalkable);
}

struct Boundaries {
  dtLocalBoundary detour, ours;
};

TEST(NavWalls, GathersWhatDetoursBoundaryGathers) {
  TestWorld tw;
  tw.LoadScene("Yard", BuildYard);
  std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)> mesh(NavMeshBuilder::Build(tw.world(), nullptr), dtFreeNavMesh);
  ASSERT_TRUE(mesh);
  std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query(dtAllocNavMeshQuery(), dtFreeNavMeshQuery);
  ASSERT_TRUE(dtStatusSucceed(query->init(mesh.get(), 512)));
  dtQueryFilter filters[3];
  filters[0].setIncludeFlags(0xffff);
  filters[1].setIncludeFlags(NavMeshBuilder::FlagOf(NavMesh::kWalkable));
  filters[2].setIncludeFlags(0xffff);
  filters[2].setExcludeFlags(NavMeshBuilder::FlagOf(NavMesh::kEnemy));

  NavWalls walls;
  walls.Init(mesh.get());
  ASSERT_TRUE(walls.WalksItself());
  auto both = std::make_unique<Boundaries>();
  std::mt19937 rng(20261228);
  std::uniform_real_distribution<float> unit(-1, 1), frac(0, 1);
  const float ext[3] = {2, 4, 2};
  int cases = 0, fullPolys = 0, fullSegs = 0, someSegs = 0, onDeck = 0;
  for (int n = 0; n < 6000; ++n) {
    const int f = static_cast<int>(rng() % 3);
    float at[3] = {unit(rng) * 20, frac(rng) < 0.25f ? 3.1f : 0.0f, unit(rng) * 20};
    if (n % 7 == 0) at[2] = 15 + unit(rng) * 2;  // about the deck and the ramp
    dtPolyRef ref = 0;
    float pos[3];
    query->findNearestPoly(at, ext, &filters[f], &ref, pos);
    if (!ref) continue;
    if (frac(rng) < 0.3f) {
      // Off the polygon's surface, as an agent pushed aside stands before the mesh holds it.
      pos[0] += unit(rng) * 0.3f;
      pos[2] += unit(rng) * 0.3f;
    }
    const float r = rng() % 10 == 0 ? 10 + frac(rng) * 30 : 0.5f + frac(rng) * 7;
    both->detour.update(ref, pos, r, query.get(), &filters[f]);
    walls.Gather(both->ours, ref, pos, r, query.get(), &filters[f]);
    NavWalls::Boundary d{}, o{};
    NavWalls::Load(both->detour, d);
    NavWalls::Load(both->ours, o);
    ASSERT_EQ(std::memcmp(d.center, o.center, sizeof(d.center)), 0) << "case " << n;
    ASSERT_EQ(d.npolys, o.npolys) << "case " << n;
    ASSERT_EQ(std::memcmp(d.polys, o.polys, sizeof(dtPolyRef) * static_cast<size_t>(d.npolys)), 0) << "case " << n;
    ASSERT_EQ(d.nsegs, o.nsegs) << "case " << n;
    ASSERT_EQ(std::memcmp(d.segs, o.segs, sizeof(d.segs[0]) * static_cast<size_t>(d.nsegs)), 0) << "case " << n;
    // Detour's own check reads the polygons where it keeps them.
    for (const dtQueryFilter& other : filters)
      ASSERT_EQ(both->detour.isValid(query.get(), &other), both->ours.isValid(query.get(), &other)) << "case " << n;
    ++cases;
    fullPolys += d.npolys == NavWalls::Boundary::kMaxPolys;
    fullSegs += d.nsegs == NavWalls::Boundary::kMaxSegments;
    someSegs += d.nsegs > 0 && d.nsegs < NavWalls::Boundary::kMaxSegments;
    onDeck += pos[1] > 2.5f;
  }
  // The cases reach every limit and both levels.
  EXPECT_GT(cases, 4000);
  EXPECT_GT(fullPolys, 100);
  EXPECT_GT(fullSegs, 500);
  EXPECT_GT(someSegs, 500);
  EXPECT_GT(onDeck, 200);
}

}  // namespace
