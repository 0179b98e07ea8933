#pragma once
// Shows and hides a floating bar: its root object and the fade group over it. Hiding with
// the animation fades the group to 0 in 0.5 s, then turns the root off; showing stops a
// running fade. The fade is the group's tween, so it ends with the group.
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

struct HudFade {
  static constexpr float kFadeSeconds = 0.5f;
  static void Show(engine::SceneObject* root, engine::CanvasGroup* group);
  static void Hide(engine::SceneObject* root, engine::CanvasGroup* group, bool withAni);
};

}  // namespace game
