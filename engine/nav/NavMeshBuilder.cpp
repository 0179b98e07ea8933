/*
 * Gathers triangles from the colliders of active sources, then runs them through Recast (voxels,
 * regions, contours, polygons) and packs the result as a single Detour tile. AddCollider fills a
 * Geometry in world space, with boxes standing in for round shapes. Build then clears the area of
 * triangles that are too steep or belong to a carve, yet still rasterises them, so they stay
 * solid. The stages share one ok flag and must run in order, since each reads what earlier ones
 * wrote.
 */
#include "engine/nav/NavMeshBuilder.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Triangle soup in world space: three floats per vertex, three indices per triangle. areas and
// walkable run parallel to the triangles, but only areas is filled here; Build appends walkable
// after each source.
struct Geometry {
  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  std::vector<bool> walkable;  // per triangle: a source that may be walked on (not a carve)

  int AddVert(const Vec3& v) {
    verts.insert(verts.end(), {v.x, v.y, v.z});
    return static_cast<int>(verts.size() / 3 - 1);
  }
  // Recast treats a triangle as facing up when cross(b - a, c - a) points up.
  void AddTri(const Vec3& a, const Vec3& b, const Vec3& c, unsigned char area, bool facingUp) {
    Vec3 n = glm::cross(b - a, c - a);
    bool up = n.y >= 0;
    int ia = AddVert(a), ib = AddVert(b), ic = AddVert(c);
    // Swapping the last two indices reverses the winding, and with it the side Recast takes as the
    // top.
    if (up == facingUp) tris.insert(tris.end(), {ia, ib, ic});
    else tris.insert(tris.end(), {ia, ic, ib});
    areas.push_back(area);
  }
};

// Adds the box as 12 triangles. Corners go through the full matrix, so rotation and scale are
// already in the vertices.
void AddBox(Geometry& g, const Transform& t, const Vec3& center, const Vec3& size, unsigned char area) {
  const Mat4& m = t.localToWorldMatrix();
  Vec3 h = glm::abs(size) * 0.5f;
  auto corner = [&](int i) {
    // Bits 0, 1 and 2 of the index pick the positive x, y and z side: corner 5 (binary 101) is +x,
    // -y, +z.
    Vec3 c(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    return Vec3(m * Vec4(center + c, 1));
  };
  // Faces by corner indices, with their outward local axis.
  static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
  static const Vec3 out[6] = {{0, 0, -1}, {0, 0, 1}, {0, -1, 0}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
  Vec3 centerW = Vec3(m * Vec4(center, 1));
  for (int f = 0; f < 6; ++f) {
    Vec3 a = corner(faces[f][0]), b = corner(faces[f][1]), c = corner(faces[f][2]), d = corner(faces[f][3]);
    // From the box centre to the face centre, in world space, so the test below also holds under a
    // mirroring scale.
    Vec3 outward = (a + b + c + d) * 0.25f - centerW;
    (void)out;
    // Orient each triangle so that its Recast normal points outward.
    auto tri = [&](Vec3 p, Vec3 q, Vec3 r) {
      Vec3 n = glm::cross(q - p, r - p);
      if (glm::dot(n, outward) < 0) std::swap(q, r);
      int ia = g.AddVert(p), ib = g.AddVert(q), ic = g.AddVert(r);
      g.tris.insert(g.tris.end(), {ia, ib, ic});
      g.areas.push_back(area);
    };
    // The face table lists corners around the rim, so a-c is a diagonal and the two triangles
    // cover the face without overlap.
    tri(a, b, c);
    tri(a, c, d);
  }
}

void AddCollider(Geometry& g, const Collider& c, unsigned char area) {
  const Transform& t = c.transform();
  switch (c.shape()) {
    case Collider::Shape::Box: {
      auto& b = static_cast<const BoxCollider&>(c);
      AddBox(g, t, b.center(), b.size(), area);
      break;
    }
    case Collider::Shape::Sphere: {
      auto& s = static_cast<const SphereCollider&>(c);
      AddBox(g, t, s.center(), Vec3(s.radius() * 2), area);
      break;
    }
    case Collider::Shape::Capsule: {
      auto& s = static_cast<const CapsuleCollider&>(c);
      Vec3 size(s.radius() * 2);
      // The height includes the round caps, so it never falls below the diameter: radius 0.5 and
      // height 2 along y give 1 x 2 x 1, while height 0.6 gives a cube of side 1.
      size[std::clamp(s.direction(), 0, 2)] = std::max(s.height(), s.radius() * 2);
      AddBox(g, t, s.center(), size, area);
      break;
    }
    case Collider::Shape::Mesh: {
      auto& mc = static_cast<const MeshCollider&>(c);
      const Mat4& m = t.localToWorldMatrix();
      auto& vs = mc.vertices();
      auto& ts = mc.triangles();
      for (size_t i = 0; i + 2 < ts.size(); i += 3) {
        int i0 = ts[i], i1 = ts[i + 1], i2 = ts[i + 2];
        auto ok = [&](int k) { return k >= 0 && static_cast<size_t>(k) < vs.size(); };
        // A triangle with an index outside the vertex list is dropped; the rest of the mesh still
        // counts.
        if (!ok(i0) || !ok(i1) || !ok(i2)) continue;
        auto w = [&](int k) { return Vec3(m * Vec4(vs[static_cast<size_t>(k)] + mc.center(), 1)); };
        // Meshes are floors seen from above, whatever their winding.
        g.AddTri(w(i0), w(i1), w(i2), area, true);
      }
      break;
    }
  }
}

}  // namespace

dtNavMesh* NavMeshBuilder::Build(World& world, const NavMeshSurface* s) {
  float radius = s ? s->agentRadius : 0.5f, height = s ? s->agentHeight : 2.0f;
  float climb = s ? s->agentMaxClimb : 0.4f, slope = s ? s->agentMaxSlope : 45.0f;
  // The 0.05 floor keeps a tiny radius from producing an enormous grid; it does not apply to a
  // cellSize set by hand.
  float cs = s && s->cellSize > 0 ? s->cellSize : std::max(0.05f, radius / 3);
  float ch = s && s->cellHeight > 0 ? s->cellHeight : cs / 2;

  Geometry g;
  for (NavMeshSource* src : world.FindObjectsOfType<NavMeshSource>()) {
    if (!src->isActiveAndEnabled()) continue;
    // A carve's triangles carry the null area but are still added, so the volume fills space
    // without offering a floor.
    bool carve = src->area == NavMesh::kNotWalkable;
    unsigned char area = carve ? RC_NULL_AREA : RecastArea(src->area);
    std::vector<Collider*> cols;
    if (src->includeChildren) src->object().GetComponentsInChildren<Collider>(cols);
    else src->object().GetComponents<Collider>(cols);
    size_t before = g.areas.size();
    for (Collider* c : cols)
      if (c->isActiveAndEnabled() && !c->isTrigger()) AddCollider(g, *c, area);
    // One entry per triangle this source added, keeping walkable as long as areas.
    for (size_t i = before; i < g.areas.size(); ++i) g.walkable.push_back(!carve);
    if (cols.empty()) Log::Warn("NavMeshSource on '{}' has no collider to take its shape from", src->object().name());
  }
  // rcCalcBounds starts from the first vertex, so empty geometry must leave here.
  if (g.tris.empty()) {
    Log::Error("navigation mesh: no NavMeshSource geometry in the loaded scenes");
    return nullptr;
  }
  int nv = static_cast<int>(g.verts.size() / 3), nt = static_cast<int>(g.tris.size() / 3);

  rcContext ctx(false);
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = slope;
  // Sizes turn into whole cells on the cautious side: headroom and radius round up, climb rounds
  // down. With 0.3 cells a height of 2 needs 7 cells (6.67), and a climb of 0.4 allows 1 (1.33).
  cfg.walkableHeight = static_cast<int>(std::ceil(height / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(climb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(radius / cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
  cfg.maxSimplificationError = 1.3f;
  // Areas are in cells: at a cell size of 0.2, 64 cells are 2.56 square metres and 400 are 16.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cs * 6;
  cfg.detailSampleMaxError = ch;
  rcCalcBounds(g.verts.data(), nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += height;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // Walkable sources keep their area only where the slope allows; carves stay null.
  std::vector<unsigned char> slopeAreas(static_cast<size_t>(nt), 0);
  // Marks go to a separate zeroed array because Recast writes its own walkable id, which would
  // overwrite the sources' areas.
  rcMarkWalkableTriangles(&ctx, slope, g.verts.data(), nv, g.tris.data(), nt, slopeAreas.data());
  for (int i = 0; i < nt; ++i)
    if (!g.walkable[static_cast<size_t>(i)] || slopeAreas[static_cast<size_t>(i)] == 0)
      g.areas[static_cast<size_t>(i)] = RC_NULL_AREA;

  // Once a stage fails, ok skips the later ones, and control still reaches the frees below.
  bool ok = true;
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  ok = ok && rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch);
  ok = ok && rcRasterizeTriangles(&ctx, g.verts.data(), nv, g.tris.data(), g.areas.data(), nt, *hf, cfg.walkableClimb);
  if (ok) {
    // This filter can make spans walkable again, so it precedes the two that only clear them.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);
  }
  ok = ok && rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf);
  // Pulls the walkable area back by the agent's radius, so paths can treat the agent as a point.
  ok = ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf);
  ok = ok && rcBuildDistanceField(&ctx, *chf);
  ok = ok && rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea);
  ok = ok && rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset);
  ok = ok && rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh);
  ok = ok && rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (ok && pmesh->npolys > 0) {
    // Detour filters match polygons by flag bits, and a polygon with flags 0 would be passable to
    // none. Recast area 3 is our area 2 and gets flag 4.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = FlagOf(OurArea(pmesh->areas[i]));
    dtNavMeshCreateParams p{};
    p.verts = pmesh->verts;
    p.vertCount = pmesh->nverts;
    p.polys = pmesh->polys;
    p.polyAreas = pmesh->areas;
    p.polyFlags = pmesh->flags;
    p.polyCount = pmesh->npolys;
    p.nvp = pmesh->nvp;
    p.detailMeshes = dmesh->meshes;
    p.detailVerts = dmesh->verts;
    p.detailVertsCount = dmesh->nverts;
    p.detailTris = dmesh->tris;
    p.detailTriCount = dmesh->ntris;
    // Detour wants these three in world units, not in the cells used by cfg.
    p.walkableHeight = height;
    p.walkableRadius = radius;
    p.walkableClimb = climb;
    rcVcopy(p.bmin, pmesh->bmin);
    rcVcopy(p.bmax, pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    ok = dtCreateNavMeshData(&p, &data, &dataSize);
  } else {
    ok = false;
  }
  // The tile data is a packed copy, so the Recast stages can go whether or not the build worked.
  rcFreeHeightField(hf);
  rcFreeCompactHeightfield(chf);
  rcFreeContourSet(cset);
  rcFreePolyMesh(pmesh);
  rcFreePolyMeshDetail(dmesh);
  // A failed stage and an empty polygon mesh both end here; data may still be null, which dtFree
  // accepts.
  if (!ok) {
    dtFree(data);
    Log::Error("navigation mesh: the build produced no walkable polygons");
    return nullptr;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  // With DT_TILE_FREE_DATA the mesh owns data once init succeeds; after a failure it is still ours
  // to free.
  if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    dtFreeNavMesh(mesh);
    Log::Error("navigation mesh: Detour refused the mesh data");
    return nullptr;
  }
  return mesh;
}

}  // namespace engine
