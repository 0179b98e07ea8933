#pragma once
// The builder locked in a stage's finishing cage: once released it walks out through the
// exit door and is gone.
#include "game/base/HostageBase.h"

namespace game {

class PatrolPath;

class HostageBuildingWorker : public HostageBase {
 public:
  // Only the first release walks (IsFollow marks it released).
  void MoveToExitDoor(const PatrolPath* path);

  static void Fields(engine::FieldList<HostageBuildingWorker>& f) { HostageBase::Fields(f); }
};

}  // namespace game
