#pragma once
// Build settings of the world's navigation mesh. The mesh is built from every active
// NavMeshSource in the loaded scenes when a scene finishes loading (if a surface exists) and
// whenever BuildNavMesh() is called (a level part was added). With several surfaces, the
// first one found gives the settings.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace engine {

class NavMeshSurface : public Component {
 public:
  float agentRadius = 0.5f;    // metres kept clear of walls and obstacles
  float agentHeight = 2.0f;    // metres of headroom needed
  float agentMaxClimb = 0.4f;  // metres of step height
  float agentMaxSlope = 45;    // degrees
  float cellSize = 0;          // metres; 0 = agentRadius / 3
  float cellHeight = 0;        // metres; 0 = cellSize / 2
  // The box the surface stands for, in its object's space (metres): what the game reads as
  // the walkable area's extent.
  Vec3 center{0};
  Vec3 size{10, 10, 10};

  // Builds at once; false (and an error) when nothing walkable was found.
  bool BuildNavMesh();

  void Awake() override;

  static void Fields(FieldList<NavMeshSurface>& f) {
    f.Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("center", &NavMeshSurface::center)
        .Field("size", &NavMeshSurface::size);
  }
};

}  // namespace engine
