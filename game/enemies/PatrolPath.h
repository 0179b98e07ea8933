#pragma once
// A loop of node objects that a PatrolWithPath enemy walks (the path object's children, in
// order). The walk always loops; isLoop only decides whether the drawn path closes.
//
//   int i = path->GetClosetPathNodeIndex(enemyPos);
//   engine::Vec3 next = path->GetPositionOfPathNode(path->GetNextNodeIndex(i));
//
// Missing nodes (destroyed, or an empty slot) answer the zero vector and a distance of -1,
// and are never the nearest; an empty path answers index 0 everywhere.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/enemies/IPatrolPath.h"

#include <vector>

namespace game {

class PatrolPath : public engine::Component, public IPatrolPath {
 public:
  std::vector<engine::Ref<engine::SceneObject>> pathList;
  bool isLoop = true;

  // A path written without its node list takes its children, as the editor fills it.
  void Awake() override;

  int NodeCount() const override { return static_cast<int>(pathList.size()); }
  // The node's world position; zero outside the list or for a missing node.
  engine::Vec3 GetPositionOfPathNode(int index) const;
  // Straight-line distance from origin to the node; -1 outside the list or for a missing node.
  float GetDistanceToNode(const engine::Vec3& origin, int index) const;
  // The nearest node (the lowest index among equals; 0 for an empty list).
  int GetClosetPathNodeIndex(const engine::Vec3& position) const;
  // The next index, 0 after the last (whatever isLoop); 0 for an empty list.
  int GetNextNodeIndex(int index) const;
  std::vector<engine::Vec3> GetPathList() const;
  // Sum of the distances between consecutive nodes, first to last (logged).
  float GetTotalDistance() const;
  // pathList = the children in order.
  void Init();

  static void Fields(engine::FieldList<PatrolPath>& f) {
    f.Field("pathList", &PatrolPath::pathList).Field("isLoop", &PatrolPath::isLoop);
  }
};

}  // namespace game
