#pragma once
// Moving a corridor's ends along the mesh surface, exactly as dtPathCorridor::movePosition and
// moveTargetPosition do (over dtNavMeshQuery::moveAlongSurface: the same polygons visited in
// the same order, the same float operations), without the query's node pool: a move is a
// step of a few polygons at most, and most steps stay on the polygon they start on. Internal
// to engine/nav (it brings in Detour headers).
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

namespace engine {

class NavSurfaceMove {
 public:
  static constexpr int kMaxPath = 256;  // the longest corridor moved here; longer ones go to Detour

  // As dtNavMeshQuery::moveAlongSurface.
  static dtStatus MoveAlongSurface(const dtNavMesh& mesh, dtPolyRef startRef, const float* startPos,
                                   const float* endPos, const dtQueryFilter& filter, float* resultPos,
                                   dtPolyRef* visited, int* visitedCount, int maxVisited);
  // As corridor.movePosition(npos, query, filter), for a corridor made with room for
  // `maxPath` polygons.
  static bool MovePosition(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                           const dtQueryFilter& filter, int maxPath);
  // As corridor.moveTargetPosition(npos, query, filter).
  static bool MoveTargetPosition(dtPathCorridor& corridor, const float* npos, dtNavMeshQuery& query,
                                 const dtQueryFilter& filter, int maxPath);
};

}  // namespace engine
