#include "game/base/HostageBuildingWorker.h"

namespace game {

static const bool kHostageBuildingWorkerReg = engine::RegisterComponent<HostageBuildingWorker>("HostageBuildingWorker");

void HostageBuildingWorker::MoveToExitDoor(const std::vector<engine::Vec3>& path) {
  if (IsFollow) return;
  IsFollow = true;
  MoveWithPatrol(path, 0);
}

}  // namespace game
