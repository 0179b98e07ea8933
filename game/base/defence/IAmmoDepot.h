#pragma once
// The ammunition depot's carrying chains (depot to player, depot to robot), started and
// stopped by the defence's depot zones. The depot registers through SeamSlot<IAmmoDepot>;
// without one the zones do nothing.
#include "game/framework/core/SeamSlot.h"

namespace game {

class IAmmoDepot {
 public:
  virtual ~IAmmoDepot() = default;
  // Starts the chain unless it runs.
  virtual void StartPlayerFeed() = 0;
  virtual void StopPlayerFeed() = 0;
  virtual void StartRobotFeed() = 0;
  virtual void StopRobotFeed() = 0;
};

}  // namespace game
