/*
 * Subscribes to one animator state in Awake and unsubscribes in OnDestroy; without an Animator on
 * the object it stays idle.
 */
#include "game/framework/dev/AnimatorStateHook.h"

#include "engine/anim/Animator.h"

namespace game {

void AnimatorStateHook::Awake() {
  engine::Animator* animator = GetComponent<engine::Animator>();
  if (!animator) return;
  animator_ = animator;
  // Captured as a Ref rather than this, so a callback arriving after destruction finds nothing to
  // call.
  engine::Ref<AnimatorStateHook> self(this);
  listener_ = animator->AddStateListener(
      state,
      [self](engine::Animator&, const engine::AnimStateInfo&) {
        if (AnimatorStateHook* h = self.Get()) h->OnEnterState();
      },
      nullptr);
}

void AnimatorStateHook::OnDestroy() {
  if (engine::Animator* a = animator_.Get()) a->RemoveStateListener(listener_);
}

}  // namespace game
