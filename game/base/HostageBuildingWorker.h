#pragma once
// The builder locked in a stage's finishing cage: freed, it walks out along the cage's exit
// path and is gone at its end.
#include "game/base/HostageBase.h"

namespace game {

class HostageBuildingWorker : public HostageBase {
 public:
  // Once only: walks `path` (node positions) from where it stands.
  void MoveToExitDoor(const std::vector<engine::Vec3>& path);

  static void Fields(engine::FieldList<HostageBuildingWorker>& f) { HostageBase::Fields(f); }
};

}  // namespace game
