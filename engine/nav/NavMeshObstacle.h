#pragma once
// A standing shape that agents should keep clear of (a slime walking in along a scripted
// path). For now it only carries its shape and whether it is on: the crowd steers agents
// round other agents, not round obstacles, and the mesh is not carved.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace engine {

class NavMeshObstacle : public Component {
 public:
  Vec3 center{0};      // in the object's space, metres
  float radius = 0.5f;  // metres
  float height = 1;     // metres
  bool carving = false;

  static void Fields(FieldList<NavMeshObstacle>& f) {
    f.Field("center", &NavMeshObstacle::center)
        .Field("radius", &NavMeshObstacle::radius)
        .Field("height", &NavMeshObstacle::height)
        .Field("carving", &NavMeshObstacle::carving);
  }
};

}  // namespace engine
