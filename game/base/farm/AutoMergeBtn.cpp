/*
 * Links the button to the farm's MergeControl: FindTarget looks it up, and the two switches set
 * its IsAutoMergeEnable, doing nothing when none was found.
 */
#include "game/base/farm/AutoMergeBtn.h"

#include "game/base/farm/MergeControl.h"

namespace game {

static const bool kAutoMergeBtnReg = engine::RegisterComponent<AutoMergeBtn>("AutoMergeBtn");

void AutoMergeBtn::FindTarget() { mergeControl = MergeControl::Find(); }

void AutoMergeBtn::SwitchOn() {
  if (MergeControl* c = mergeControl.Get()) c->IsAutoMergeEnable = true;
}

void AutoMergeBtn::SwitchOff() {
  if (MergeControl* c = mergeControl.Get()) c->IsAutoMergeEnable = false;
}

}  // namespace game
