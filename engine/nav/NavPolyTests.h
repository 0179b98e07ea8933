#pragma once
// Point-in-polygon tests over a mesh polygon's own vertices, with Detour's float operations
// in Detour's order (so the same answers as dtPointInPolygon), read in place instead of
// copied out first. Internal to engine/nav.
#include <DetourNavMesh.h>

namespace engine {

// Whether `pt` lies within the polygon seen from above (the crossing test).
inline bool PointInPoly(const dtMeshTile* tile, const dtPoly* poly, const float* pt) {
  bool inside = false;
  const int nv = poly->vertCount;
  for (int i = 0, j = nv - 1; i < nv; j = i++) {
    const float* vi = &tile->verts[poly->verts[i] * 3];
    const float* vj = &tile->verts[poly->verts[j] * 3];
    if (((vi[2] > pt[2]) != (vj[2] > pt[2])) && (pt[0] < (vj[0] - vi[0]) * (pt[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
      inside = !inside;
  }
  return inside;
}

}  // namespace engine
