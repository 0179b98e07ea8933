#pragma once
// Relays animation events (messages by name on this object) to code: "AminationEventCallback"
// (the animation clips' own spelling), "AnimationEventCallbackWithName" (string argument),
// "DisableSelf", "DisableAnimator" and "DestroySelf".
#include "engine/core/Component.h"
#include "game/framework/core/MulticastCallback.h"

#include <string>

namespace game {

class AnimationEventCallback : public engine::Component {
 public:
  ED_Void mAnimationEventCalled;
  ED_Void onAnimationEventCallback;
  ED_1Param<std::string> onAnimationEventCallbackWithName;

  void Awake() override;

  void AminationEventCallback();
  void AnimationEventCallbackWithName(const std::string& eventName);
  void DisableSelf();
  // Disables the animator on this object, if it has one.
  void DisableAnimator();
  void DestroySelf();
};

}  // namespace game
