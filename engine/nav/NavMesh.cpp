#include "engine/nav/NavMesh.h"

#include "engine/nav/NavMeshWorld.h"

namespace engine {

bool NavMesh::SamplePosition(const Vec3& point, NavMeshHit& hit, float maxDistance, uint32_t areaMask) {
  NavMeshWorld* w = NavMeshWorld::Current();
  if (!w) {
    hit = NavMeshHit{};
    return false;
  }
  return w->SamplePosition(point, hit, maxDistance, areaMask);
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
