#include "engine/nav/NavStraightPath.h"

#include "engine/nav/NavPolyTests.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cstdint>
#include <cstring>

namespace engine {
namespace {

constexpr float kPortalEps = 0.001f;  // a start this near the first portal starts past it

// Appends `pos` to the path, or gives the last vertex the new flag and polygon when `pos`
// lies on it. DT_IN_PROGRESS while there is room and the end is not reached.
dtStatus Append(const float* pos, unsigned char flag, dtPolyRef ref, float* straight, unsigned char* flags,
                dtPolyRef* refs, int* count, int maxStraight) {
  const int n = *count;
  if (n > 0 && dtVequal(&straight[(n - 1) * 3], pos)) {
    if (flags) flags[n - 1] = flag;
    if (refs) refs[n - 1] = ref;
    return DT_IN_PROGRESS;
  }
  dtVcopy(&straight[n * 3], pos);
  if (flags) flags[n] = flag;
  if (refs) refs[n] = ref;
  *count = n + 1;
  if (n + 1 >= maxStraight) return DT_SUCCESS | DT_BUFFER_TOO_SMALL;
  if (flag == DT_STRAIGHTPATH_END) return DT_SUCCESS;
  return DT_IN_PROGRESS;
}

}  // namespace

NavStraightPath::NavStraightPath()
    : portals_(std::make_unique<Portal[]>(size_t{1} << kPortalBits)),
      inside_(std::make_unique<Inside[]>(size_t{1} << kInsideBits)) {}

NavStraightPath::~NavStraightPath() = default;

void NavStraightPath::Attach(const dtNavMesh* mesh) {
  mesh_ = mesh;
  for (size_t i = 0; i < (size_t{1} << kPortalBits); ++i) portals_[i].from = 0;
  for (size_t i = 0; i < (size_t{1} << kInsideBits); ++i) inside_[i].ref = 0;
}

NavStraightPath::Inside NavStraightPath::KeyOf(dtPolyRef ref, const float* pos) {
  Inside key;
  key.ref = ref;
  std::memcpy(&key.x, &pos[0], sizeof(key.x));
  std::memcpy(&key.z, &pos[2], sizeof(key.z));
  return key;
}

size_t NavStraightPath::SlotOf(const Inside& key) {
  const uint64_t h = (static_cast<uint64_t>(key.ref) * 0x9E3779B97F4A7C15ull) ^
                     ((static_cast<uint64_t>(key.x) << 32 | key.z) * 0xC2B2AE3D27D4EB4Full);
  return static_cast<size_t>(h >> (64 - kInsideBits));
}

void NavStraightPath::NoteInside(dtPolyRef ref, const float* pos) {
  if (!ref) return;
  const Inside key = KeyOf(ref, pos);
  inside_[SlotOf(key)] = key;
}

bool NavStraightPath::KnownInside(dtPolyRef ref, const float* pos) const {
  const Inside key = KeyOf(ref, pos);
  const Inside& at = inside_[SlotOf(key)];
  return at.ref == key.ref && at.x == key.x && at.z == key.z;
}

// The crossing test answers the same for the same polygon and plan position, so a point noted
// inside is its own nearest point. A polygon noted was on the mesh, and the mesh does not
// change while it is attached.
bool NavStraightPath::Closest(dtPolyRef ref, const float* pos, float* closest) const {
  if (KnownInside(ref, pos) && dtVisfinite(pos)) {
    dtVcopy(closest, pos);
    return true;
  }
  return ClosestOnBoundary(*mesh_, ref, pos, closest);
}

bool NavStraightPath::PortalPoints(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to, float* left, float* right,
                                   unsigned char& toType) {
  const dtMeshTile *fromTile = nullptr, *toTile = nullptr;
  const dtPoly *fromPoly = nullptr, *toPoly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(from, &fromTile, &fromPoly))) return false;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(to, &toTile, &toPoly))) return false;
  toType = toPoly->getType();
  const dtLink* link = nullptr;
  for (unsigned int i = fromPoly->firstLink; i != DT_NULL_LINK; i = fromTile->links[i].next)
    if (fromTile->links[i].ref == to) {
      link = &fromTile->links[i];
      break;
    }
  if (!link) return false;
  // An off-mesh link's portal is the point where it meets the mesh.
  if (fromPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
    const float* v = &fromTile->verts[fromPoly->verts[link->edge] * 3];
    dtVcopy(left, v);
    dtVcopy(right, v);
    return true;
  }
  if (toPoly->getType() == DT_POLYTYPE_OFFMESH_CONNECTION) {
    for (unsigned int i = toPoly->firstLink; i != DT_NULL_LINK; i = toTile->links[i].next)
      if (toTile->links[i].ref == from) {
        const float* v = &toTile->verts[toPoly->verts[toTile->links[i].edge] * 3];
        dtVcopy(left, v);
        dtVcopy(right, v);
        return true;
      }
    return false;
  }
  const float* v0 = &fromTile->verts[fromPoly->verts[link->edge] * 3];
  const float* v1 = &fromTile->verts[fromPoly->verts[(link->edge + 1) % static_cast<int>(fromPoly->vertCount)] * 3];
  dtVcopy(left, v0);
  dtVcopy(right, v1);
  // A link across a tile border covers only part of the edge.
  if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
    const float s = 1.0f / 255.0f;
    dtVlerp(left, v0, v1, link->bmin * s);
    dtVlerp(right, v0, v1, link->bmax * s);
  }
  return true;
}

bool NavStraightPath::ClosestOnBoundary(const dtNavMesh& mesh, dtPolyRef ref, const float* pos, float* closest) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly)) || !pos || !dtVisfinite(pos)) return false;
  // Inside: the crossing test alone answers, the edge distances are only needed outside.
  if (PointInPoly(tile, poly, pos)) {
    dtVcopy(closest, pos);
    return true;
  }
  const int nv = poly->vertCount;
  float verts[DT_VERTS_PER_POLYGON * 3];
  for (int i = 0; i < nv; ++i) dtVcopy(&verts[i * 3], &tile->verts[poly->verts[i] * 3]);
  float edged[DT_VERTS_PER_POLYGON], edget[DT_VERTS_PER_POLYGON];
  dtDistancePtPolyEdgesSqr(pos, verts, nv, edged, edget);
  int imin = 0;
  for (int i = 1; i < nv; ++i)
    if (edged[i] < edged[imin]) imin = i;
  dtVlerp(closest, &verts[imin * 3], &verts[((imin + 1) % nv) * 3], edget[imin]);
  return true;
}

bool NavStraightPath::PortalOf(dtPolyRef from, dtPolyRef to, float* left, float* right, unsigned char& toType) {
  const uint64_t key = (static_cast<uint64_t>(from) * 0x9E3779B97F4A7C15ull) ^ (static_cast<uint64_t>(to) * 0xC2B2AE3D27D4EB4Full);
  Portal& p = portals_[static_cast<size_t>(key >> (64 - kPortalBits))];
  if (p.from != from || p.to != to) {
    // Refs that are not on the mesh are not kept: they fail again each time.
    if (!PortalPoints(*mesh_, from, to, p.left, p.right, p.toType)) {
      p.from = 0;
      return false;
    }
    p.from = from;
    p.to = to;
  }
  dtVcopy(left, p.left);
  dtVcopy(right, p.right);
  toType = p.toType;
  return true;
}

dtStatus NavStraightPath::Find(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize,
                               float* straight, unsigned char* flags, dtPolyRef* refs, int* count, int maxStraight) {
  if (!count) return DT_FAILURE | DT_INVALID_PARAM;
  *count = 0;
  if (!mesh_ || !startPos || !dtVisfinite(startPos) || !endPos || !dtVisfinite(endPos) || !path || pathSize <= 0 ||
      !path[0] || maxStraight <= 0)
    return DT_FAILURE | DT_INVALID_PARAM;

  float start[3], end[3];
  if (!Closest(path[0], startPos, start) || !Closest(path[pathSize - 1], endPos, end))
    return DT_FAILURE | DT_INVALID_PARAM;

  dtStatus stat = Append(start, DT_STRAIGHTPATH_START, path[0], straight, flags, refs, count, maxStraight);
  if (stat != DT_IN_PROGRESS) return stat;

  if (pathSize > 1) {
    // The funnel: its apex, and the left and right edges it is narrowed to, with the portal
    // index, polygon and polygon type where each was last narrowed.
    float apex[3], funnelLeft[3], funnelRight[3];
    dtVcopy(apex, start);
    dtVcopy(funnelLeft, apex);
    dtVcopy(funnelRight, apex);
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    unsigned char leftType = 0, rightType = 0;
    dtPolyRef leftRef = path[0], rightRef = path[0];

    for (int i = 0; i < pathSize; ++i) {
      float left[3], right[3];
      unsigned char toType;
      if (i + 1 < pathSize) {
        if (!PortalOf(path[i], path[i + 1], left, right, toType)) {
          // The next polygon is not on the mesh: end on this one with what was found so far.
          if (!Closest(path[i], endPos, end)) return DT_FAILURE | DT_INVALID_PARAM;
          Append(end, 0, path[i], straight, flags, refs, count, maxStraight);
          return DT_SUCCESS | DT_PARTIAL_RESULT | (*count >= maxStraight ? DT_BUFFER_TOO_SMALL : 0);
        }
        if (i == 0) {
          float t;
          if (dtDistancePtSegSqr2D(apex, left, right, t) < dtSqr(kPortalEps)) continue;
        }
      } else {
        dtVcopy(left, end);
        dtVcopy(right, end);
        toType = DT_POLYTYPE_GROUND;
      }

      if (dtTriArea2D(apex, funnelRight, right) <= 0.0f) {
        if (dtVequal(apex, funnelRight) || dtTriArea2D(apex, funnelLeft, right) > 0.0f) {
          dtVcopy(funnelRight, right);
          rightRef = i + 1 < pathSize ? path[i + 1] : 0;
          rightType = toType;
          rightIndex = i;
        } else {
          // The right edge crossed the left one: the left corner is on the path.
          dtVcopy(apex, funnelLeft);
          apexIndex = leftIndex;
          unsigned char flag = 0;
          if (!leftRef) flag = DT_STRAIGHTPATH_END;
          else if (leftType == DT_POLYTYPE_OFFMESH_CONNECTION) flag = DT_STRAIGHTPATH_OFFMESH_CONNECTION;
          stat = Append(apex, flag, leftRef, straight, flags, refs, count, maxStraight);
          if (stat != DT_IN_PROGRESS) return stat;
          dtVcopy(funnelLeft, apex);
          dtVcopy(funnelRight, apex);
          leftIndex = apexIndex;
          rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }

      if (dtTriArea2D(apex, funnelLeft, left) >= 0.0f) {
        if (dtVequal(apex, funnelLeft) || dtTriArea2D(apex, funnelRight, left) < 0.0f) {
          dtVcopy(funnelLeft, left);
          leftRef = i + 1 < pathSize ? path[i + 1] : 0;
          leftType = toType;
          leftIndex = i;
        } else {
          dtVcopy(apex, funnelRight);
          apexIndex = rightIndex;
          unsigned char flag = 0;
          if (!rightRef) flag = DT_STRAIGHTPATH_END;
          else if (rightType == DT_POLYTYPE_OFFMESH_CONNECTION) flag = DT_STRAIGHTPATH_OFFMESH_CONNECTION;
          stat = Append(apex, flag, rightRef, straight, flags, refs, count, maxStraight);
          if (stat != DT_IN_PROGRESS) return stat;
          dtVcopy(funnelLeft, apex);
          dtVcopy(funnelRight, apex);
          leftIndex = apexIndex;
          rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }

  Append(end, DT_STRAIGHTPATH_END, 0, straight, flags, refs, count, maxStraight);
  return DT_SUCCESS | (*count >= maxStraight ? DT_BUFFER_TOO_SMALL : 0);
}

}  // namespace engine
