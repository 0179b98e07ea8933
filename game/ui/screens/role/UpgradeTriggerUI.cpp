/*
 * Switches a prompt by message: "Show" and "Hide" set one animator bool, and the object itself
 * stays active. Since a bool holds its value, repeating a message leaves the prompt as it is.
 */
#include "game/ui/screens/role/UpgradeTriggerUI.h"

namespace game {

static const bool kUpgradeTriggerUIReg = engine::RegisterComponent<UpgradeTriggerUI>("UpgradeTriggerUI");

void UpgradeTriggerUI::Awake() {
  _animator = GetComponent<engine::Animator>();
  RegisterMessage("Show", [this](const engine::MessageArg&) { Show(); });
  RegisterMessage("Hide", [this](const engine::MessageArg&) { Hide(); });
}

void UpgradeTriggerUI::Show() {
  if (engine::Animator* a = _animator.Get()) a->SetBool(AniHashShow, true);
}

void UpgradeTriggerUI::Hide() {
  if (engine::Animator* a = _animator.Get()) a->SetBool(AniHashShow, false);
}

}  // namespace game
