#include "game/base/farm/AutoCollectBtn.h"

#include "engine/core/World.h"
#include "game/base/farm/MergeSweep.h"

namespace game {

static const bool kAutoCollectBtnReg = engine::RegisterComponent<AutoCollectBtn>("AutoCollectBtn");

// The sweeper may have hidden itself already: inactive objects count.
void AutoCollectBtn::FindTarget() { mergeSweep = world().FindObjectOfType<MergeSweep>(true); }

void AutoCollectBtn::SwitchOn() {
  if (MergeSweep* s = mergeSweep.Get()) s->Active();
}

void AutoCollectBtn::SwitchOff() {
  if (MergeSweep* s = mergeSweep.Get()) s->Disable();
}

}  // namespace game
