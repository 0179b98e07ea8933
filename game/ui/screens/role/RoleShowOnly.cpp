/*
 * Presents one role in a popup. Show turns the object on and fills the preview and the name; OK
 * sets the "Hide" trigger, and the "OnHideEnd" message then turns the popup and the preview off.
 * Without an active animator OK goes straight to that last step.
 */
#include "game/ui/screens/role/RoleShowOnly.h"

#include "game/data/config/RoleTypeSO.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/UIModelControl.h"

namespace game {

static const bool kRoleShowOnlyReg = engine::RegisterComponent<RoleShowOnly>("RoleShowOnly");

void RoleShowOnly::Fields(engine::FieldList<RoleShowOnly>& f) {
  f.Field("uiModelControl", &RoleShowOnly::uiModelControl).Field("okButton", &RoleShowOnly::okButton).Field("nameText", &RoleShowOnly::nameText);
}

void RoleShowOnly::Awake() {
  animator = GetComponent<engine::Animator>();
  screens::OnClick(okButton, [this] { OnOKClick(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
}

void RoleShowOnly::Show(RoleType roleType) {
  currentRoleType = roleType;
  object().SetActive(true);
  if (UIModelControl* preview = uiModelControl.Get()) preview->ShowModel(roleType, false);
  screens::SetText(nameText, RoleTypeSO::Instance().GetShowName(roleType));
}

void RoleShowOnly::OnOKClick() {
  if (!QuindleUtils::CanClick("OK", 0.5f)) return;
  // The trigger only starts the animation; the object stays active until OnHideEnd runs.
  if (engine::Animator* a = animator.Get(); a && a->isActiveAndEnabled()) a->SetTrigger("Hide");
  else OnHideEnd();
}

void RoleShowOnly::OnHideEnd() {
  object().SetActive(false);
  // The preview's stage is a separate object, so it needs its own Hide.
  if (UIModelControl* preview = uiModelControl.Get()) preview->Hide();
}

}  // namespace game
