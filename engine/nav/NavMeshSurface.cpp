#include "engine/nav/NavMeshSurface.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshWorld.h"

namespace engine {

static const bool kNavMeshSurfaceReg = RegisterComponent<NavMeshSurface>("NavMeshSurface");

// The service must exist before the scene finishes loading, so that it hears of it.
void NavMeshSurface::Awake() { world().Service<NavMeshWorld>(); }

bool NavMeshSurface::BuildNavMesh() { return world().Service<NavMeshWorld>().Build(this); }

}  // namespace engine
