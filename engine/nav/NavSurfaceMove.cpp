#include "engine/nav/NavSurfaceMove.h"

#include "engine/nav/NavPolyTests.h"
#include "engine/nav/NavStraightPath.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <cfloat>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// The search's limits, as the query's: polygons it may reach, and polygons waiting.
constexpr int kMaxNodes = 64;
constexpr int kMaxStack = 48;
constexpr int kMaxNeighbours = 8;  // per edge at a tile border
constexpr int kMaxVisited = 16;    // polygons a corridor move may pass

static_assert(DT_VERTS_PER_POLYGON <= 8, "a polygon's wall edges are kept as the bits of a byte");

struct Node {
  dtPolyRef ref;
  int parent;  // -1: none
  bool closed;
};

bool Passes(const dtQueryFilter& filter, const dtPoly* poly) {
  return (poly->flags & filter.getIncludeFlags()) != 0 && (poly->flags & filter.getExcludeFlags()) == 0;
}

// The node for `ref`, made when new; -1 when every node is taken.
int NodeOf(Node* nodes, int& count, dtPolyRef ref) {
  for (int i = 0; i < count; ++i)
    if (nodes[i].ref == ref) return i;
  if (count >= kMaxNodes) return -1;
  nodes[count] = Node{ref, -1, false};
  return count++;
}

// Hands the corridor its moved polygons and position through its own calls, keeping its target.
void Store(dtPathCorridor& c, const float* pos, const float* target, const dtPolyRef* path, int npath) {
  float keep[3];
  dtVcopy(keep, target);
  c.reset(path[0], pos);
  c.setCorridor(keep, path, npath);
}

}  // namespace

dtStatus NavSurfaceMove::MoveAlongSurface(const dtNavMesh& mesh, dtPolyRef startRef, const float* startPos,
                                          const float* endPos, const dtQueryFilter& filter, float* resultPos,
                                          dtPolyRef* visited, int* visitedCount, int maxVisited, dtPolyRef* endPoly) {
  if (endPoly) *endPoly = 0;
  if (!visitedCount) return DT_FAILURE | DT_INVALID_PARAM;
  *visitedCount = 0;
  if (!mesh.isValidPolyRef(startRef) || !startPos || !dtVisfinite(startPos) || !endPos || !dtVisfinite(endPos) ||
      !resultPos || !visited || maxVisited <= 0)
    return DT_FAILURE | DT_INVALID_PARAM;

  dtStatus status = DT_SUCCESS;
  // Most moves end on the polygon they start on: the search would stop at its first polygon.
  {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(startRef, &tile, &poly);
    if (PointInPoly(tile, poly, endPos)) {
      visited[0] = startRef;
      if (maxVisited <= 1) status |= DT_BUFFER_TOO_SMALL;
      dtVcopy(resultPos, endPos);
      *visitedCount = 1;
      if (endPoly) *endPoly = startRef;
      return status;
    }
  }
  Node nodes[kMaxNodes];
  int nnodes = 0;
  int stack[kMaxStack];
  int nstack = 0;
  const int startNode = NodeOf(nodes, nnodes, startRef);
  nodes[startNode].closed = true;
  stack[nstack++] = startNode;

  float bestPos[3];
  float bestDist = FLT_MAX;
  int bestNode = -1;
  dtVcopy(bestPos, startPos);
  // Only polygons within the circle through both ends are searched.
  float searchPos[3];
  dtVlerp(searchPos, startPos, endPos, 0.5f);
  const float searchRadSqr = dtSqr(dtVdist(startPos, endPos) / 2.0f + 0.001f);

  // The polygons searched, in order, with their wall edges (a bit per edge). Walls only matter
  // when the end lies on none of the polygons reached: then the nearest wall point is where
  // the move stops, found over the same walls in the same order once the search is over.
  int searched[kMaxNodes];
  uint8_t walls[kMaxNodes];
  int nsearched = 0;
  bool reached = false;
  while (nstack) {
    const int cur = stack[0];
    for (int i = 0; i < nstack - 1; ++i) stack[i] = stack[i + 1];
    --nstack;
    const dtPolyRef curRef = nodes[cur].ref;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(curRef, &tile, &poly);
    const int nverts = poly->vertCount;
    if (PointInPoly(tile, poly, endPos)) {
      bestNode = cur;
      dtVcopy(bestPos, endPos);
      reached = true;
      break;
    }
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    uint8_t& wallEdges = walls[nsearched];
    searched[nsearched++] = cur;
    wallEdges = 0;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
      dtPolyRef neis[kMaxNeighbours];
      int nneis = 0;
      if (poly->neis[j] & DT_EXT_LINK) {
        for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
          const dtLink& link = tile->links[k];
          if (link.edge != j || link.ref == 0) continue;
          const dtMeshTile* neiTile = nullptr;
          const dtPoly* neiPoly = nullptr;
          mesh.getTileAndPolyByRefUnsafe(link.ref, &neiTile, &neiPoly);
          if (Passes(filter, neiPoly) && nneis < kMaxNeighbours) neis[nneis++] = link.ref;
        }
      } else if (poly->neis[j]) {
        const unsigned int idx = static_cast<unsigned int>(poly->neis[j] - 1);
        if (Passes(filter, &tile->polys[idx])) neis[nneis++] = base | idx;
      }
      if (!nneis) {
        wallEdges = static_cast<uint8_t>(wallEdges | (1u << j));
        continue;
      }
      const float* vj = &tile->verts[poly->verts[j] * 3];
      const float* vi = &tile->verts[poly->verts[i] * 3];
      int inReach = -1;  // whether the edge is within the search circle, once asked
      for (int k = 0; k < nneis; ++k) {
        const int nei = NodeOf(nodes, nnodes, neis[k]);
        if (nei < 0 || nodes[nei].closed) continue;
        if (inReach < 0) {
          float tseg;
          inReach = dtDistancePtSegSqr2D(searchPos, vj, vi, tseg) > searchRadSqr ? 0 : 1;
        }
        if (!inReach) continue;
        if (nstack < kMaxStack) {
          nodes[nei].parent = cur;
          nodes[nei].closed = true;
          stack[nstack++] = nei;
        }
      }
    }
  }

  for (int at = 0; !reached && at < nsearched; ++at) {
    const int cur = searched[at];
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    mesh.getTileAndPolyByRefUnsafe(nodes[cur].ref, &tile, &poly);
    const int nverts = poly->vertCount;
    for (int i = 0, j = nverts - 1; i < nverts; j = i++) {
      if (!(walls[at] & (1u << j))) continue;
      const float* vj = &tile->verts[poly->verts[j] * 3];
      const float* vi = &tile->verts[poly->verts[i] * 3];
      float tseg;
      const float distSqr = dtDistancePtSegSqr2D(endPos, vj, vi, tseg);
      if (distSqr < bestDist) {
        dtVlerp(bestPos, vj, vi, tseg);
        bestDist = distSqr;
        bestNode = cur;
      }
    }
  }

  int n = 0;
  if (bestNode >= 0) {
    // The polygons from the start to the best one.
    int chain[kMaxNodes];
    int nchain = 0;
    for (int at = bestNode; at >= 0; at = nodes[at].parent) chain[nchain++] = at;
    for (int i = nchain - 1; i >= 0; --i) {
      visited[n++] = nodes[chain[i]].ref;
      if (n >= maxVisited) {
        status |= DT_BUFFER_TOO_SMALL;
        break;
      }
    }
  }
  dtVcopy(resultPos, bestPos);
  *visitedCount = n;
  if (endPoly && reached) *endPoly = nodes[bestNode].ref;
  return status;
}

namespace {

// Whether `ref` is among the `n` polygons.
bool Holds(const dtPolyRef* path, int n, dtPolyRef ref) {
  for (int i = 0; i < n; ++i)
    if (path[i] == ref) return true;
  return false;
}

// The height of a polygon's detail surface when it is all at one height: the polygon's and
// its detail vertices' heights all equal, and not zero (the interpolation adds a zero whose
// sign could flip a zero height's).
bool FlatHeight(const dtMeshTile* tile, const dtPoly* poly, float& y) {
  const dtPolyDetail& pd = tile->detailMeshes[poly - tile->polys];
  if (pd.triCount == 0) return false;
  y = tile->verts[poly->verts[0] * 3 + 1];
  if (y == 0.0f) return false;
  for (int i = 1; i < poly->vertCount; ++i)
    if (tile->verts[poly->verts[i] * 3 + 1] != y) return false;
  for (unsigned int i = 0; i < pd.vertCount; ++i)
    if (tile->detailVerts[(pd.vertBase + i) * 3 + 1] != y) return false;
  return true;
}

// As query.getPolyHeight(ref, pos, &h): on a flat polygon every detail triangle (and the
// nearest detail edge, when no triangle takes the point) gives its one height, so only
// whether the point is over the polygon is left to find (`inside`: the move just found it is).
void PolyHeight(const dtNavMesh& mesh, const dtNavMeshQuery& query, dtPolyRef ref, const float* pos, bool inside,
                float& h) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  float y;
  if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly)) || poly->getType() != DT_POLYTYPE_GROUND ||
      !dtVisfinite2D(pos) || !FlatHeight(tile, poly, y)) {
    query.getPolyHeight(ref, pos, &h);
    return;
  }
  if (inside || PointInPoly(tile, poly, pos)) h = y;
}

}  // namespace

// A move that stays on the polygon at the corridor's end leaves its polygons as they are
// (the merge keeps them when that polygon is not also further along), and only the end's
// point changes. The corridor has no call that sets one end's point alone, so that point is
// written where the corridor hands it out: its own storage, which getPos() and getTarget()
// point into.
bool NavSurfaceMove::MovePosition(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                                  const dtQueryFilter& filter, int maxPath, NavStraightPath* paths) {
  const int count = corridor.getPathCount();
  if (count <= 0 || maxPath > kMaxPath) return corridor.movePosition(npos, &query, &filter);
  const dtNavMesh& mesh = *query.getAttachedNavMesh();
  const dtPolyRef* current = corridor.getPath();
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  dtPolyRef endPoly = 0;
  if (!dtStatusSucceed(MoveAlongSurface(mesh, current[0], corridor.getPos(), npos, filter, result, visited, &nvisited,
                                        kMaxVisited, &endPoly)))
    return false;
  if (paths) paths->NoteInside(endPoly, result);
  // Stay on the surface of the polygon now first.
  float h = corridor.getPos()[1];
  if (nvisited == 1 && visited[0] == current[0] && !Holds(current + 1, count - 1, current[0])) {
    PolyHeight(mesh, query, current[0], result, endPoly == current[0], h);
    result[1] = h;
    dtVcopy(const_cast<float*>(corridor.getPos()), result);
    return true;
  }
  dtPolyRef path[kMaxPath];
  std::memcpy(path, current, sizeof(dtPolyRef) * static_cast<size_t>(count));
  const int npath = dtMergeCorridorStartMoved(path, count, maxPath, visited, nvisited);
  PolyHeight(mesh, query, path[0], result, endPoly != 0 && endPoly == path[0], h);
  result[1] = h;
  Store(corridor, result, corridor.getTarget(), path, npath);
  return true;
}

bool NavSurfaceMove::MoveTargetPosition(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                                        const dtQueryFilter& filter, int maxPath, NavStraightPath* paths) {
  const int count = corridor.getPathCount();
  if (count <= 0 || maxPath > kMaxPath) return corridor.moveTargetPosition(npos, &query, &filter);
  const dtPolyRef* current = corridor.getPath();
  const dtPolyRef last = current[count - 1];
  float result[3];
  dtPolyRef visited[kMaxVisited];
  int nvisited = 0;
  dtPolyRef endPoly = 0;
  if (!dtStatusSucceed(MoveAlongSurface(*query.getAttachedNavMesh(), last, corridor.getTarget(), npos, filter, result,
                                        visited, &nvisited, kMaxVisited, &endPoly)))
    return false;
  if (paths) paths->NoteInside(endPoly, result);
  if (nvisited == 1 && visited[0] == last && !Holds(current, count - 1, last)) {
    dtVcopy(const_cast<float*>(corridor.getTarget()), result);
    return true;
  }
  dtPolyRef path[kMaxPath];
  std::memcpy(path, current, sizeof(dtPolyRef) * static_cast<size_t>(count));
  const int npath = dtMergeCorridorEndMoved(path, count, maxPath, visited, nvisited);
  float pos[3];
  dtVcopy(pos, corridor.getPos());
  Store(corridor, pos, result, path, npath);
  return true;
}

}  // namespace engine
