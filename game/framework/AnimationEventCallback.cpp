/*
 * Lets messages sent to an object by name raise events for its listeners, or switch off or destroy
 * the object. Awake ties each name to a handler, so a message has an effect only after that.
 */
#include "game/framework/AnimationEventCallback.h"

#include "engine/core/FieldRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <typeindex>

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<AnimationEventCallback>("AnimationEventCallback");
}

void AnimationEventCallback::Awake() {
  // Names are matched as text, so a sender must use exactly this spelling.
  RegisterMessage("AminationEventCallback", [this](const engine::MessageArg&) { AminationEventCallback(); });
  RegisterMessage("AnimationEventCallbackWithName",
                  [this](const engine::MessageArg& a) { AnimationEventCallbackWithName(a.stringValue); });
  RegisterMessage("DisableSelf", [this](const engine::MessageArg&) { DisableSelf(); });
  RegisterMessage("DisableAnimator", [this](const engine::MessageArg&) { DisableAnimator(); });
  RegisterMessage("DestroySelf", [this](const engine::MessageArg&) { DestroySelf(); });
}

void AnimationEventCallback::AminationEventCallback() {
  // Both events fire for one message, the listeners of this one first.
  onAnimationEventCallback.Invoke();
  mAnimationEventCalled.Invoke();
}

void AnimationEventCallback::AnimationEventCallbackWithName(const std::string& eventName) {
  onAnimationEventCallbackWithName.Invoke(eventName);
}

void AnimationEventCallback::DisableSelf() { object().SetActive(false); }

void AnimationEventCallback::DisableAnimator() {
  // Found by its registered type name, so this relay does not depend on the animation module.
  const engine::ComponentType* animator = engine::FieldRegistry::Find("Animator");
  if (!animator) return;
  for (auto& c : object().components())
    if (!c->destroyed() && std::type_index(typeid(*c)) == animator->type) {
      c->SetEnabled(false);
      return;
    }
}

// Takes the whole object with its other components, not just this relay.
void AnimationEventCallback::DestroySelf() { world().Destroy(&object()); }

}  // namespace game
