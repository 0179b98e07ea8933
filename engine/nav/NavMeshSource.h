#pragma once
// Marks an object's colliders as navigation geometry: box and mesh colliders as they are,
// spheres and capsules as their bounding boxes. Area 1 ("Not Walkable") carves the volume
// out of the mesh, with the agents' radius kept clear around it.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace engine {

class NavMeshSource : public Component {
 public:
  int area = 0;
  // Also take the colliders of the children.
  bool includeChildren = false;

  static void Fields(FieldList<NavMeshSource>& f) {
    f.Field("area", &NavMeshSource::area).Field("includeChildren", &NavMeshSource::includeChildren);
  }
};

}  // namespace engine
