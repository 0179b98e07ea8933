#pragma once
// The farm button of automatic merging: on for the visit from a top level above 4.
#include "game/base/farm/FarmAutomationBtn.h"

namespace game {

class MergeControl;

class AutoMergeBtn : public FarmAutomationBtn {
 public:
  engine::Ref<MergeControl> mergeControl;

  static void Fields(engine::FieldList<AutoMergeBtn>& f) { AutomationFields(f); }

 protected:
  void FindTarget() override;
  void SwitchOn() override;
  void SwitchOff() override;
};

}  // namespace game
