/*
 * Forwards mesh queries to whichever world is current, with a fallback answer when there is none:
 * false, or a cost of 1. Area names live outside any world, in one table for the whole process, so
 * they can be set before a world exists and outlast it.
 */
#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshWorld.h"

#include <array>

namespace engine {

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, uint32_t areaMask) {
  NavMeshWorld* w = NavMeshWorld::Current();
  if (!w) {
    // Clears what an earlier query left in the caller's struct.
    hit = NavMeshHit{};
    return false;
  }
  return w->SamplePosition(point, hit, maxDistance, areaMask);
}

bool NavMesh::HasCompletePath(const Vec3& from, const Vec3& to, float maxDistance, uint32_t areaMask) {
  NavMeshWorld* w = NavMeshWorld::Current();
  return w && w->HasCompletePath(from, to, maxDistance, areaMask);
}

namespace {
std::array<std::string, 32>& AreaNames() {
  // Built on the first call, so static initialisers elsewhere can use it too.
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[NavMesh::kWalkable] = "Walkable";
    n[NavMesh::kNotWalkable] = "Not Walkable";
    n[NavMesh::kJump] = "Jump";
    n[NavMesh::kEnemy] = "Enemy";
    return n;
  }();
  return names;
}
}  // namespace

int NavMesh::GetAreaFromName(std::string_view name) {
  auto& n = AreaNames();
  // Unnamed slots are skipped, so an empty name gives -1, not 4. Of two equal names the lower area
  // wins.
  for (int i = 0; i < 32; ++i)
    if (!n[i].empty() && n[i] == name) return i;
  return -1;
}

const std::string& NavMesh::GetAreaName(int area) {
  static const std::string none;
  // The reference is to the table's own string, so a later SetAreaName on that area changes what
  // the caller holds.
  return area >= 0 && area < 32 ? AreaNames()[area] : none;
}

void NavMesh::SetAreaName(int area, std::string name) {
  if (area >= 0 && area < 32) AreaNames()[area] = std::move(name);
}

void NavMesh::SetAreaCost(int area, float cost) {
  if (NavMeshWorld* w = NavMeshWorld::Current()) w->SetAreaCost(area, cost);
}

float NavMesh::GetAreaCost(int area) {
  NavMeshWorld* w = NavMeshWorld::Current();
  return w ? w->GetAreaCost(area) : 1.0f;
}

bool NavMesh::isBuilt() {
  NavMeshWorld* w = NavMeshWorld::Current();
  return w && w->isBuilt();
}

bool NavMesh::Build() {
  NavMeshWorld* w = NavMeshWorld::Current();
  return w && w->Build(nullptr);
}

}  // namespace engine
