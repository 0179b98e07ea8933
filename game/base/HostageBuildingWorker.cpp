/*
 * Sends the worker along a path without delay, once.
 */
#include "game/base/HostageBuildingWorker.h"

#include "game/enemies/PatrolPath.h"

namespace game {

static const bool kHostageBuildingWorkerReg = engine::RegisterComponent<HostageBuildingWorker>("HostageBuildingWorker");

void HostageBuildingWorker::MoveToExitDoor(const PatrolPath* path) {
  if (IsFollow) return;
  IsFollow = true;
  // A null path becomes an empty one, for which MoveWithPatrol simply destroys the worker.
  MoveWithPatrol(path ? path->GetPathList() : std::vector<engine::Vec3>{}, 0);
}

}  // namespace game
