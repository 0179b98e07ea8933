#pragma once
// Turns the walkable geometry of the loaded scenes into a Detour mesh: every active
// NavMeshSource's colliders (boxes, spheres and capsules as their boxes, meshes as floors),
// rasterised by Recast with the settings of a NavMeshSurface. Internal to engine/nav.
//
//   dtNavMesh* mesh = NavMeshBuilder::Build(world, surface);  // null: nothing walkable
#include <algorithm>

class dtNavMesh;

namespace engine {

class World;
class NavMeshSurface;

class NavMeshBuilder {
 public:
  // A new mesh owned by the caller (dtFreeNavMesh), or null with the reason logged.
  // `surface` null: the default settings (radius 0.5, height 2, climb 0.4, slope 45).
  static dtNavMesh* Build(World& world, const NavMeshSurface* surface);

  // Our area i is Recast area i + 1 (Recast's 0 is "no area").
  static unsigned char RecastArea(int area) { return static_cast<unsigned char>(std::clamp(area, 0, 31) + 1); }
  static int OurArea(unsigned char recastArea) { return recastArea == 0 ? -1 : recastArea - 1; }
  // Poly flags are 16 bits: areas 16..31 share the top bit with area 15.
  static unsigned short FlagOf(int area) { return static_cast<unsigned short>(1u << std::min(area, 15)); }
};

}  // namespace engine
