#pragma once
// The walls around an agent, gathered as dtLocalBoundary::update gathers them: the polygons
// reached from the agent's own within its query range that overlap none reached before, in
// the order a breadth-first walk meets them, then their solid edges within the range, nearest
// first. It walks the mesh's tile arrays itself and remembers which pairs of polygons overlap,
// since the mesh never changes under a crowd. The answer is stored in the agent's own
// dtLocalBoundary, so whatever reads, checks or resets that stays as it is.
// Internal to engine/nav (it brings in Detour headers).
//
//   NavWalls walls;
//   walls.Init(mesh);
//   walls.Gather(ag.boundary, ag.corridor.getFirstPoly(), ag.npos, range, query, filter);
#include <DetourLocalBoundary.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

namespace engine {

class NavWalls {
 public:
  // What a dtLocalBoundary holds, member for member.
  struct Boundary {
    static constexpr int kMaxSegments = 8, kMaxPolys = 16;
    struct Segment {
      float s[6];  // start, end
      float d;     // squared distance from the centre
    };
    float center[3];
    Segment segs[kMaxSegments];
    int nsegs;
    dtPolyRef polys[kMaxPolys];
    int npolys;
  };
  static void Store(const Boundary& from, dtLocalBoundary& to);
  static void Load(const dtLocalBoundary& from, Boundary& to);

  // Meshes of more than one tile, or with off-mesh links, are left to Detour.
  void Init(const dtNavMesh* mesh);
  bool WalksItself() const { return tile_ != nullptr; }
  // Leaves in `out` what `out.update(ref, pos, range, query, filter)` would.
  void Gather(dtLocalBoundary& out, dtPolyRef ref, const float* pos, float range, dtNavMeshQuery* query,
              const dtQueryFilter* filter);

 private:
  bool Overlap(unsigned a, unsigned b);
  bool OverlapsAny(unsigned a);

  const dtNavMesh* mesh_ = nullptr;
  const dtMeshTile* tile_ = nullptr;  // the only tile, when the walk is ours
  // Per polygon: the walk that last reached it (its search node) and whether it was taken.
  std::vector<uint32_t> seen_;
  std::vector<uint8_t> closed_;
  // Per polygon: 0 not yet known, 1 when it overlaps no other polygon of the mesh, 2 when it
  // overlaps some (tested with it first).
  std::vector<uint8_t> overlapsAny_;
  uint32_t walk_ = 0;
  // Pairs of polygons found overlapping or not, by polygon index (first one tested first).
  struct PairMemo {
    uint64_t key = 0;  // (a << 32 | b) + 1; 0 when empty
    bool overlap = false;
  };
  static constexpr int kPairMemo = 4096;
  std::vector<PairMemo> pairs_;
};

}  // namespace engine
