#pragma once
// The farm button of the sweeping robot: on for the visit from a top level above 4.
#include "game/base/farm/FarmAutomationBtn.h"

namespace game {

class MergeSweep;

class AutoCollectBtn : public FarmAutomationBtn {
 public:
  engine::Ref<MergeSweep> mergeSweep;

  static void Fields(engine::FieldList<AutoCollectBtn>& f) { AutomationFields(f); }

 protected:
  void FindTarget() override;
  void SwitchOn() override;
  void SwitchOff() override;
};

}  // namespace game
