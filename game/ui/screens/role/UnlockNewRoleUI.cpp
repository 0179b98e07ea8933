/*
 * Works through the queue of roles waiting to be unlocked, which GameData holds. SetNewRole shows
 * the next one, OnOKClick unlocks it and either sets "Next", whose "ChangeEvent" message brings
 * SetNewRole round again, or starts hiding. With no active animator the same steps are called
 * directly, so the queue still moves on. Two flags keep a press from counting twice or during the
 * hide.
 */
#include "game/ui/screens/role/UnlockNewRoleUI.h"

#include "game/data/config/RoleTypeSO.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/screens/ScreenUtils.h"
#include "game/ui/screens/role/UIModelControl.h"

namespace game {

static const bool kUnlockNewRoleUIReg = engine::RegisterComponent<UnlockNewRoleUI>("UnlockNewRoleUI");

void UnlockNewRoleUI::Fields(engine::FieldList<UnlockNewRoleUI>& f) {
  f.Field("uiModelControl", &UnlockNewRoleUI::uiModelControl)
      .Field("okButton", &UnlockNewRoleUI::okButton)
      .Field("nameText", &UnlockNewRoleUI::nameText);
}

void UnlockNewRoleUI::Awake() {
  animator = GetComponent<engine::Animator>();
  screens::OnClick(okButton, [this] { OnOKClick(); });
  RegisterMessage("ChangeEvent", [this](const engine::MessageArg&) { ChangeEvent(); });
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  RegisterMessage("Show", [this](const engine::MessageArg&) { Show(); });
  RegisterMessage("DelayShow", [this](const engine::MessageArg&) { DelayShow(); });
}

void UnlockNewRoleUI::Show() {
  // Cleared before SetNewRole, which may set it again at once through PlayHide when no role is
  // waiting.
  hiding_ = false;
  object().SetActive(true);
  if (engine::Animator* a = animator.Get(); a && a->HasState("Show")) a->Play("Show");
  SetNewRole();
}

void UnlockNewRoleUI::DelayShow() {
  // The delayed action holds a Ref instead of `this`, since the popup may be gone when the two
  // seconds are over.
  engine::Ref<UnlockNewRoleUI> self(this);
  QuindleUtils::DelayAction([self] {
    if (UnlockNewRoleUI* ui = self.Get()) ui->Show();
  }, kDelaySeconds);
}

void UnlockNewRoleUI::SetNewRole() {
  currentRoleType = GameData::Instance().GetNextPrepareUnlockRole();
  // Nothing is waiting: the popup closes, and the None left in currentRoleType also makes
  // OnOKClick ignore presses.
  if (currentRoleType == RoleType::None) {
    PlayHide();
    return;
  }
  // Reset only here, once there is a new role to answer for.
  answered_ = false;
  if (UIModelControl* preview = uiModelControl.Get()) preview->ShowModel(currentRoleType, false);
  screens::SetText(nameText, RoleTypeSO::Instance().GetShowName(currentRoleType));
}

void UnlockNewRoleUI::OnOKClick() {
  // One answer per shown role; nothing while the popup hides or when no role is shown.
  if (answered_ || hiding_ || currentRoleType == RoleType::None) return;
  if (!QuindleUtils::CanClick("Ok", 0.5f)) return;
  // Stays true while "Next" plays, so a second press before SetNewRole cannot unlock the same role
  // again.
  answered_ = true;
  GameData& data = GameData::Instance();
  data.UnlockRoleType(currentRoleType);
  // Asked after the unlock, so the choice between "Next" and "Hide" rests on the list as the
  // unlock left it.
  if (!data.GetPrepareUnlockRoleList().empty()) {
    engine::Animator* a = animator.Get();
    if (a && a->isActiveAndEnabled()) a->SetTrigger("Next");
    else ChangeEvent();
  } else {
    PlayHide();
  }
}

void UnlockNewRoleUI::ChangeEvent() { SetNewRole(); }

void UnlockNewRoleUI::PlayHide() {
  hiding_ = true;
  engine::Animator* a = animator.Get();
  if (a && a->isActiveAndEnabled()) a->SetTrigger("Hide");
  else OnHideEnd();
}

void UnlockNewRoleUI::OnHideEnd() {
  object().SetActive(false);
  if (UIModelControl* preview = uiModelControl.Get()) preview->Hide();
}

}  // namespace game
