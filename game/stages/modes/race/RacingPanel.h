#pragma once
// The Race result panel: opens on Success or Fail with the score reached, pays the chests of
// the race's row (RaceStageManager.CurrentStageConfig) and books the finished race when the
// player collects. See SideModeResultPanel for how it works.
#include "engine/core/FieldRegistry.h"
#include "game/stages/modes/SideModeResultPanel.h"

namespace game {

class RaceStageTemplate;

class RacingPanel : public SideModeResultPanel {
 public:
  const RaceStageTemplate* surviveTem = nullptr;  // the row the rewards come from

  static void Fields(engine::FieldList<RacingPanel>& f);

 protected:
  bool ReadRun(Run& out) override;
  void Book(bool useDouble) override;
};

}  // namespace game
