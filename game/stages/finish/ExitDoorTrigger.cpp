/*
 * Swaps the door's dark model for the lit one on the first "TriggerOn" message; later ones do
 * nothing, and a model that isn't set is skipped.
 */
#include "game/stages/finish/ExitDoorTrigger.h"

#include "engine/core/SceneObject.h"

namespace game {

static const bool kExitDoorTriggerReg = engine::RegisterComponent<ExitDoorTrigger>("ExitDoorTrigger");

void ExitDoorTrigger::Awake() {
  RegisterMessage("TriggerOn", [this](const engine::MessageArg&) { TriggerOn(); });
}

void ExitDoorTrigger::TriggerOn() {
  if (isTriggerOn) return;
  isTriggerOn = true;
  if (engine::SceneObject* on = mTriggerOnGo.Get()) on->SetActive(true);
  if (engine::SceneObject* off = mTriggerOffGo.Get()) off->SetActive(false);
}

}  // namespace game
