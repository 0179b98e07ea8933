#pragma once
// Queries on the current world's navigation mesh, and its areas.
//
// Areas: 0 "Walkable", 1 "Not Walkable" (carves its geometry out of the mesh), 2 "Jump",
// 3 "Enemy" (ground that enemies walk on), 4..31 free for the game. An area mask is a bit set over areas (bit i = area i). Detour keeps
// 16 polygon flags, so areas 15..31 share the bit of area 15 in masks.
#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

struct NavMeshHit {
  Vec3 position{0};
  float distance = 0;
  uint32_t mask = 0;  // the area bit of the polygon found
  bool hit = false;
};

class NavMesh {
 public:
  static constexpr int kWalkable = 0;
  static constexpr int kNotWalkable = 1;
  static constexpr int kJump = 2;
  static constexpr int kEnemy = 3;
  static constexpr uint32_t kAllAreas = 0xFFFFFFFFu;

  // The nearest point of the mesh within `maxDistance` of `point` on an area in `areaMask`.
  static bool SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, uint32_t areaMask = kAllAreas);
  // Whether the mesh joins the points nearest `from` and `to` (each within `maxDistance`)
  // by a walk over areas in `areaMask`: a path found in full, not cut short. For checks of
  // content, not for per-frame use (it searches the mesh).
  static bool HasCompletePath(const Vec3& from, const Vec3& to, float maxDistance = 2, uint32_t areaMask = kAllAreas);
  // Cost multiplier of walking an area (default 1; Jump 2). At least 1.
  static void SetAreaCost(int area, float cost);
  static float GetAreaCost(int area);
  // Area number by name; -1 when no area has that name.
  static int GetAreaFromName(std::string_view name);
  static const std::string& GetAreaName(int area);
  static void SetAreaName(int area, std::string name);
  // Whether the current world has a built mesh.
  static bool isBuilt();
  // Rebuilds the current world's mesh from its sources now.
  static bool Build();
};

}  // namespace engine
