#pragma once
// Moving a corridor's ends along the mesh surface, exactly as dtPathCorridor::movePosition and
// moveTargetPosition do (over dtNavMeshQuery::moveAlongSurface: the same polygons visited in
// the same order, the same float operations), without the query's node pool: a move is a
// step of a few polygons at most, and most steps stay on the polygon they start on. Internal
// to engine/nav (it brings in Detour headers).
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace engine {

class NavStraightPath;

class NavSurfaceMove {
 public:
  static constexpr int kMaxPath = 256;  // the longest corridor moved here; longer ones go to Detour

  // As dtNavMeshQuery::moveAlongSurface; `endPoly` (when given) is the polygon the end lies
  // within, 0 when the move stopped short of it.
  static dtStatus MoveAlongSurface(const dtNavMesh& mesh, dtPolyRef startRef, const float* startPos,
                                   const float* endPos, const dtQueryFilter& filter, float* resultPos,
                                   dtPolyRef* visited, int* visitedCount, int maxVisited, dtPolyRef* endPoly = nullptr);
  // As corridor.movePosition(npos, query, filter), for a corridor made with room for
  // `maxPath` polygons. A move that reaches its point tells `paths` (when given) which
  // polygon it lies within.
  static bool MovePosition(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                           const dtQueryFilter& filter, int maxPath, NavStraightPath* paths = nullptr);
  // As corridor.moveTargetPosition(npos, query, filter).
  static bool MoveTargetPosition(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                                 const dtQueryFilter& filter, int maxPath, NavStraightPath* paths = nullptr);
};

}  // namespace engine
