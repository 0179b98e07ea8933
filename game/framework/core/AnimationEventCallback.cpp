/*
 * Binds five message names to methods that either invoke delegates or change the component's own
 * object. Awake does the binding, so it has to run before an animation event is sent; the same
 * methods can also be called directly from code.
 */
#include "game/framework/core/AnimationEventCallback.h"

#include "engine/anim/Animator.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game {
namespace {
// Initialising this constant is what registers the component type under its name; the stored
// result is not read here.
const bool kReg = engine::RegisterComponent<AnimationEventCallback>("AnimationEventCallback");
}

void AnimationEventCallback::Awake() {
  RegisterMessage("AminationEventCallback", [this](const engine::MessageArg&) { AminationEventCallback(); });
  RegisterMessage("AnimationEventCallbackWithName",
                  [this](const engine::MessageArg& a) { AnimationEventCallbackWithName(a.stringValue); });
  RegisterMessage("DisableSelf", [this](const engine::MessageArg&) { DisableSelf(); });
  RegisterMessage("DisableAnimator", [this](const engine::MessageArg&) { DisableAnimator(); });
  RegisterMessage("DestroySelf", [this](const engine::MessageArg&) { DestroySelf(); });
}

void AnimationEventCallback::AminationEventCallback() {
  // Both delegates fire on one event, so a listener added to both is called twice.
  onAnimationEventCallback.Invoke();
  mAnimationEventCalled.Invoke();
}

void AnimationEventCallback::AnimationEventCallbackWithName(const std::string& eventName) {
  onAnimationEventCallbackWithName.Invoke(eventName);
}

void AnimationEventCallback::DisableSelf() { object().SetActive(false); }

void AnimationEventCallback::DisableAnimator() {
  if (auto* animator = GetComponent<engine::Animator>()) animator->SetEnabled(false);
}

void AnimationEventCallback::DestroySelf() { world().Destroy(&object()); }

}  // namespace game
