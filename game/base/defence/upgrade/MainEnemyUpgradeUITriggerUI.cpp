/*
 * Keeps the panel's visibility in step with the animator: Show activates and refreshes it at once,
 * while Hide only clears the animator's flag and leaves the panel active until "HidePanel"
 * arrives. isShow lets repeated calls pass without effect and tells that message whether the panel
 * is still unwanted.
 */
#include "game/base/defence/upgrade/MainEnemyUpgradeUITriggerUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/base/defence/upgrade/MainEnemyUpgradeUI.h"

namespace game {

static const bool kMainEnemyUpgradeUITriggerUIReg =
    engine::RegisterComponent<MainEnemyUpgradeUITriggerUI>("MainEnemyUpgradeUITriggerUI");

void MainEnemyUpgradeUITriggerUI::Fields(engine::FieldList<MainEnemyUpgradeUITriggerUI>& f) {
  f.Field("animator", &MainEnemyUpgradeUITriggerUI::animator).Field("mainEnemyUpgradeUIGo", &MainEnemyUpgradeUITriggerUI::mainEnemyUpgradeUIGo);
}

void MainEnemyUpgradeUITriggerUI::Awake() {
  // The end of the way out: the panel is put away unless it was called back meanwhile.
  RegisterMessage("HidePanel", [this](const engine::MessageArg&) {
    if (engine::SceneObject* go = mainEnemyUpgradeUIGo.Get(); go && !isShow) go->SetActive(false);
  });
}

void MainEnemyUpgradeUITriggerUI::Show() {
  if (isShow) return;
  isShow = true;
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", true);
  if (engine::SceneObject* go = mainEnemyUpgradeUIGo.Get()) {
    go->SetActive(true);
    // Refreshed on each opening, because balance and campaign level may have changed while the
    // panel was away and the lines do not watch them.
    if (MainEnemyUpgradeUI* ui = go->GetComponent<MainEnemyUpgradeUI>()) ui->UpdateItem();
  }
}

void MainEnemyUpgradeUITriggerUI::Hide() {
  if (!isShow) return;
  isShow = false;
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", false);
}

}  // namespace game
