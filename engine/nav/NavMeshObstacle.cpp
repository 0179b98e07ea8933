/*
 * Registers the obstacle component by name during static initialisation; nothing else runs here.
 */
#include "engine/nav/NavMeshObstacle.h"

namespace engine {

static const bool kNavMeshObstacleReg = RegisterComponent<NavMeshObstacle>("NavMeshObstacle");

}  // namespace engine
