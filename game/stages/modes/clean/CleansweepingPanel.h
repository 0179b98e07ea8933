#pragma once
// The result panel of the cleaning modes: opens on Success or Fail with the share of the
// target reached, pays the coins and diamonds of the stage's row
// (CleanStageManager.CurrentStageConfig), and when the player collects books the run for its
// variant, sets gravity back to normal and returns to the home base. The bar fills in as
// many seconds as its share (past 1 when the last piece overshot). A target of 0 pays every
// chest on Success and none on Fail. See SideModeResultPanel for the rest.
#include "engine/core/FieldRegistry.h"
#include "game/data/types/CleanType.h"
#include "game/stages/modes/SideModeResultPanel.h"

namespace game {

class CleanStageTemplate;

class CleansweepingPanel : public SideModeResultPanel {
 public:
  const CleanStageTemplate* surviveTem = nullptr;  // the row the rewards come from
  CleanType cleanType = CleanType::Clean;          // set by the scene driver

  static void Fields(engine::FieldList<CleansweepingPanel>& f);

 protected:
  bool ReadRun(Run& out) override;
  void Book(bool useDouble) override;
  float BarRatio() const override;
  float BarSeconds(float ratio) const override { return ratio; }

 private:
  bool won_ = false;
};

}  // namespace game
