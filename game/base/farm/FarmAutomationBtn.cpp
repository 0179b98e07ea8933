/*
 * Start picks one of two outcomes from the saved top level, and Active and NotActive flip the
 * look, the button and the subclass's switch together, with isActive as the guard.
 */
#include "game/base/farm/FarmAutomationBtn.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/save/GameData.h"

namespace game {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& go, bool on) {
  if (engine::SceneObject* o = go.Get()) o->SetActive(on);
}

}  // namespace

void FarmAutomationBtn::Start() {
  // Must come before Active, which calls SwitchOn at once and needs the target.
  FindTarget();
  if (GameData::Instance().GetMergeTopLevel() > kAboveTopLevel) {
    Active();
    if (engine::Text* t = TimeTxt.Get()) t->object().SetActive(false);
  } else {
    object().SetActive(false);
  }
}

void FarmAutomationBtn::Active() {
  // A repeated call returns here, so SwitchOn runs once per off-to-on change.
  if (isActive) return;
  isActive = true;
  SetActive(activeGo, true);
  SetActive(notActiveGo, false);
  if (engine::Button* b = btn.Get()) b->interactable = false;
  SwitchOn();
}

void FarmAutomationBtn::NotActive() {
  if (!isActive) return;
  isActive = false;
  SetActive(activeGo, false);
  SetActive(notActiveGo, true);
  if (engine::Button* b = btn.Get()) b->interactable = true;
  SwitchOff();
}

}  // namespace game
