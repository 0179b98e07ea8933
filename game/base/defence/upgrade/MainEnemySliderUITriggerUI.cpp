/*
 * Opens and closes the bar through the animator's "Show" flag, with isShow making repeated calls
 * harmless. Show activates go_Fill at once, while Hide only starts the way out and leaves go_Fill
 * active until the "HidePanel" message arrives.
 */
#include "game/base/defence/upgrade/MainEnemySliderUITriggerUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace game {

static const bool kMainEnemySliderUITriggerUIReg =
    engine::RegisterComponent<MainEnemySliderUITriggerUI>("MainEnemySliderUITriggerUI");

void MainEnemySliderUITriggerUI::Fields(engine::FieldList<MainEnemySliderUITriggerUI>& f) {
  f.Field("animator", &MainEnemySliderUITriggerUI::animator)
      .Field("go_Fill", &MainEnemySliderUITriggerUI::go_Fill)
      .Field("img_Fill", &MainEnemySliderUITriggerUI::img_Fill);
}

void MainEnemySliderUITriggerUI::Awake() {
  // isShow is checked when the message arrives, not when Hide was called: after Hide and a quick
  // Show, a late message leaves the bar visible.
  RegisterMessage("HidePanel", [this](const engine::MessageArg&) {
    if (engine::SceneObject* go = go_Fill.Get(); go && !isShow) go->SetActive(false);
  });
}

void MainEnemySliderUITriggerUI::Show() {
  if (isShow) return;
  isShow = true;
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", true);
  if (engine::SceneObject* go = go_Fill.Get()) go->SetActive(true);
}

void MainEnemySliderUITriggerUI::Hide() {
  if (!isShow) return;
  isShow = false;
  if (engine::Animator* a = animator.Get()) a->SetBool("Show", false);
}

void MainEnemySliderUITriggerUI::SetFill(float fill) {
  // Taken as given, without clamping, and also applied while the bar is hidden.
  if (engine::Image* img = img_Fill.Get()) img->fillAmount = fill;
}

}  // namespace game
