/*
 * Turns entering and leaving an animator state into visibility. Both behaviours keep no state of
 * their own: leaving sets the opposite of entering, whatever the value was before.
 */
#include "game/ui/screens/ScreenStates.h"

#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "game/framework/core/QuindleUtils.h"

namespace game::screens {

static const bool kHiddenStateReg = engine::RegisterStateBehaviour<HiddenState>("HiddenState");
static const bool kGuideStateReg = engine::RegisterStateBehaviour<GuideState>("GuideState");

namespace {
void SetShown(engine::Animator& a, bool shown) {
  // The group is added on first use, so the animator's object need not carry one.
  auto* group = QuindleUtils::AddMissingComponent<engine::CanvasGroup>(&a.object());
  if (!group) return;
  group->alpha = shown ? 1.0f : 0.0f;
  // Alpha alone would leave an invisible screen that still takes clicks, so input is switched
  // along with it.
  group->interactable = shown;
  group->blocksRaycasts = shown;
}
void SetGuide(engine::Animator& a, bool shown) {
  // Searched by name on each change; an animator without such an object is left alone.
  if (engine::SceneObject* guide = QuindleUtils::FindGameObjectByName(&a.transform(), "Guide")) guide->SetActive(shown);
}
}  // namespace

void HiddenState::OnStateEnter(engine::Animator& a, const engine::AnimStateInfo&) { SetShown(a, false); }
void HiddenState::OnStateExit(engine::Animator& a, const engine::AnimStateInfo&) { SetShown(a, true); }
void GuideState::OnStateEnter(engine::Animator& a, const engine::AnimStateInfo&) { SetGuide(a, true); }
void GuideState::OnStateExit(engine::Animator& a, const engine::AnimStateInfo&) { SetGuide(a, false); }

}  // namespace game::screens
