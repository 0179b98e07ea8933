/*
 * Turns a collider of one layer entering and leaving a zone into two lists of scene calls.
 * IsTriggered links the two: TriggerEvent sets it once the Triggered calls have run, and the exit
 * runs TriggerOff only if it is set.
 */
#include "game/base/defence/AmmoTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/framework/sound/Haptics.h"

namespace game {

static const bool kAmmoTriggerReg = engine::RegisterComponent<AmmoTrigger>("AmmoTrigger");

void AmmoTrigger::Fields(engine::FieldList<AmmoTrigger>& f) {
  f.Field("layerMask", &AmmoTrigger::layerMask).Field("Triggered", &AmmoTrigger::Triggered).Field("TriggerOff", &AmmoTrigger::TriggerOff);
}

void AmmoTrigger::OnEnable() { IsInTrigger = false; }

void AmmoTrigger::OnTriggerEnter(engine::Collider& other) {
  // The numbers are compared for equality: a value of 8 hears layer 8 and not layer 3.
  if (other.object().layer() != layerMask) return;
  IsInTrigger = true;
  Haptics::Haptic(HapticTypes::LightImpact);
  TriggerEvent();
}

void AmmoTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.object().layer() != layerMask) return;
  // The calls run before the flags are cleared, so their receivers still see the zone as occupied.
  if (IsTriggered) engine::InvokeCalls(TriggerOff);
  IsInTrigger = false;
  IsTriggered = false;
}

void AmmoTrigger::TriggerEvent() {
  engine::InvokeCalls(Triggered);
  IsTriggered = true;
  Haptics::Haptic(HapticTypes::Selection);
}

void AmmoTrigger::TriggerOffEvent() {
  if (IsTriggered) engine::InvokeCalls(TriggerOff);
}

}  // namespace game
