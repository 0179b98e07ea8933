#pragma once
// Straight paths along a corridor of polygons (string pulling through the portals between
// them), found exactly as dtNavMeshQuery::findStraightPath finds them without crossings: the
// same float operations in the same order, so the same vertices, flags and polygons. What it
// saves is the portal lookups: the funnel goes back to its apex each time it turns, asking
// again for portals it already had, and chasers ask for the same corridors frame after frame.
// The mesh does not change under a crowd, so the portal between two polygons is kept in a
// table of fixed size for the crowd's life. Internal to engine/nav (it brings in Detour
// headers).
#include <DetourNavMeshQuery.h>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class NavStraightPath {
 public:
  NavStraightPath();
  ~NavStraightPath();
  NavStraightPath(const NavStraightPath&) = delete;
  NavStraightPath& operator=(const NavStraightPath&) = delete;

  // The mesh the portals come from; forgets those kept from another.
  void Attach(const dtNavMesh* mesh);

  // As findStraightPath(startPos, endPos, path, pathSize, straight, flags, refs, count,
  // maxStraight, 0).
  dtStatus Find(const float* startPos, const float* endPos, const dtPolyRef* path, int pathSize, float* straight,
                unsigned char* flags, dtPolyRef* refs, int* count, int maxStraight);

  // `pos` lies within polygon `ref` seen from above (a move along the surface just found its
  // end there): the next path starting or ending at that point on that polygon need not test
  // it again.
  void NoteInside(dtPolyRef ref, const float* pos);

  // The portal between two polygons as Detour finds it: the edge of `from` that links to `to`,
  // cut to the link's width at a tile border, or an off-mesh link's end. False when either is
  // not on the mesh or they are not linked.
  static bool PortalPoints(const dtNavMesh& mesh, dtPolyRef from, dtPolyRef to, float* left, float* right,
                           unsigned char& toType);
  // As dtNavMeshQuery::closestPointOnPolyBoundary: `pos` itself when it lies within the
  // polygon seen from above, else the nearest point of its edges.
  static bool ClosestOnBoundary(const dtNavMesh& mesh, dtPolyRef ref, const float* pos, float* closest);

 private:
  struct Portal {
    dtPolyRef from = 0, to = 0;  // from 0: empty
    float left[3], right[3];
    unsigned char toType;
  };
  static constexpr int kPortalBits = 12;
  // Points known to lie within polygons, by their plan position's bits.
  struct Inside {
    dtPolyRef ref = 0;
    uint32_t x = 0, z = 0;
  };
  static constexpr int kInsideBits = 10;
  static Inside KeyOf(dtPolyRef ref, const float* pos);
  static size_t SlotOf(const Inside& key);
  bool KnownInside(dtPolyRef ref, const float* pos) const;
  bool Closest(dtPolyRef ref, const float* pos, float* closest) const;

  bool PortalOf(dtPolyRef from, dtPolyRef to, float* left, float* right, unsigned char& toType);

  const dtNavMesh* mesh_ = nullptr;
  std::unique_ptr<Portal[]> portals_;
  std::unique_ptr<Inside[]> inside_;
};

}  // namespace engine
