#pragma once
// Drives the screens demo scene: seeds a save with balances, unlocked and waiting roles,
// class levels and a farm level, stands in for the farm's prices and a stage of level 3, and
// opens one screen at a time from the demo's buttons.
#include "engine/core/FieldRegistry.h"
#include "game/stages/IStageManager.h"
#include "game/ui/screens/skin/FarmSeams.h"

#include <string>

namespace game {

class ScreensDemo : public engine::Component, public IStageManager, public IMergeResCreate {
 public:
  int GetCurrentStageLevel() const override { return 3; }
  int GetSlimePrice(int slimeLevel) const override { return 120 * slimeLevel * slimeLevel; }

  void Awake() override;
  void Open(const std::string& screen);
  static void Fields(engine::FieldList<ScreensDemo>&) {}

 private:
  void Seed();
  void CloseAll();
};

}  // namespace game
