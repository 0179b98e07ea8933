/*
 * Shows a display at once and hides it at once or by fading its alpha.
 */
#include "game/ui/hud/world/HudFade.h"

#include "engine/tween/Tween.h"

namespace game {

void HudFade::Show(engine::SceneObject* root, engine::CanvasGroup* group) {
  if (root) root->SetActive(true);
  if (group) {
    // A fade still running would go on lowering alpha and then switch the root off.
    engine::Tween::KillTarget(group);
    group->alpha = 1;
  }
}

void HudFade::Hide(engine::SceneObject* root, engine::CanvasGroup* group, bool withAni) {
  if (!withAni || !group) {
    if (group) engine::Tween::KillTarget(group);
    if (root) root->SetActive(false);
    return;
  }
  engine::Tween::KillTarget(group);
  engine::Ref<engine::SceneObject> rootRef(root);
  // Starts from the current alpha, so an interrupted fade does not jump.
  engine::Tween::Float(group->alpha, 0, kFadeSeconds, [group](float a) { group->alpha = a; })
      .SetTarget(group)
      .OnComplete([rootRef] {
        if (engine::SceneObject* r = rootRef.Get()) r->SetActive(false);
      });
}

}  // namespace game
