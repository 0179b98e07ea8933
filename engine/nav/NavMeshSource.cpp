/*
 * Registers the source component by name; NavMeshBuilder reads its fields.
 */
#include "engine/nav/NavMeshSource.h"

namespace engine {

static const bool kNavMeshSourceReg = RegisterComponent<NavMeshSource>("NavMeshSource");

}  // namespace engine
