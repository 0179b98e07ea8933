/*
 * Answers positions, distances and neighbours along a list of nodes. Each query reads the node's
 * transform anew, so a node that has moved counts at its present place. The -1 from
 * GetDistanceToNode is what lets the nearest-node search pass over missing nodes.
 */
#include "game/enemies/PatrolPath.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game {

static const bool kPatrolPathReg = engine::RegisterComponent<PatrolPath>("PatrolPath");

void PatrolPath::Awake() {
  // A list that is already filled is kept, even when it differs from the children.
  if (pathList.empty()) Init();
}

void PatrolPath::Init() {
  // Cleared first, so a repeated Init rebuilds the list instead of appending the children twice.
  pathList.clear();
  for (engine::Transform* child : transform().children()) pathList.emplace_back(&child->object());
}

engine::Vec3 PatrolPath::GetPositionOfPathNode(int index) const {
  if (index < 0 || index >= NodeCount()) return engine::Vec3(0);
  const engine::SceneObject* node = pathList[static_cast<size_t>(index)].Get();
  return node ? node->transform().position() : engine::Vec3(0);
}

float PatrolPath::GetDistanceToNode(const engine::Vec3& origin, int index) const {
  if (index < 0 || index >= NodeCount()) return -1;
  const engine::SceneObject* node = pathList[static_cast<size_t>(index)].Get();
  return node ? glm::length(node->transform().position() - origin) : -1;
}

int PatrolPath::GetClosetPathNodeIndex(const engine::Vec3& position) const {
  int best = 0;
  float bestDistance = -1;
  for (int i = 0; i < NodeCount(); ++i) {
    const float d = GetDistanceToNode(position, i);
    if (d < 0) continue;
    // A negative bestDistance means no node has been accepted yet. Distances 5, -1, 3, 3 give
    // index 2: the missing node is skipped and the equal last one does not replace it.
    if (bestDistance < 0 || d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

int PatrolPath::GetNextNodeIndex(int index) const {
  const int n = NodeCount();
  if (n == 0) return 0;
  const int next = index + 1;
  // With 4 nodes, 3 wraps to 0; an index of -5 gives -4 and also answers 0.
  return next >= n || next < 0 ? 0 : next;
}

std::vector<engine::Vec3> PatrolPath::GetPathList() const {
  std::vector<engine::Vec3> out;
  out.reserve(pathList.size());
  for (int i = 0; i < NodeCount(); ++i) out.push_back(GetPositionOfPathNode(i));
  return out;
}

float PatrolPath::GetTotalDistance() const {
  float total = 0;
  // Three nodes give two legs; the way back from the last node to the first is not counted,
  // whatever isLoop says.
  for (int i = 0; i + 1 < NodeCount(); ++i)
    total += glm::length(GetPositionOfPathNode(i + 1) - GetPositionOfPathNode(i));
  engine::Log::Info("Distance:{}", total);
  return total;
}

}  // namespace game
