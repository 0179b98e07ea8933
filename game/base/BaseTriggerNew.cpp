/*
 * Sends Triggered as soon as the player's layer enters and TriggerOff when it leaves, with no
 * timer or Update between them.
 */
#include "game/base/BaseTriggerNew.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/Haptics.h"

namespace game {

static const bool kBaseTriggerNewReg = engine::RegisterComponent<BaseTriggerNew>("BaseTriggerNew");

void BaseTriggerNew::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  isInTrigger_ = true;
  Haptics::Haptic(HapticTypes::LightImpact);
  // During these calls IsInTrigger is already true but IsTriggered is still false.
  engine::InvokeCalls(Triggered);
  isTriggered_ = true;
  Haptics::Haptic(HapticTypes::Selection);
}

void BaseTriggerNew::OnTriggerExit(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  // Must run before isTriggered_ is cleared, or TriggerOff would not be sent.
  TriggerOffEvent();
  isInTrigger_ = false;
  isTriggered_ = false;
}

void BaseTriggerNew::TriggerOffEvent() {
  if (isTriggered_) engine::InvokeCalls(TriggerOff);
}

}  // namespace game
