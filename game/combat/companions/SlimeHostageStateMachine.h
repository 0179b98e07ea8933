#pragma once
// Marks a slime model's idle state ("behaviours": ["SlimeHostageStateMachine"]): entering it
// draws the float "Idle" anew, so that slimes standing side by side idle out of step.
#include "engine/anim/AnimatorStateBehaviour.h"

namespace game {

class SlimeHostageStateMachine : public engine::AnimatorStateBehaviour {
 public:
  static constexpr const char* kIdle = "Idle";
  void OnStateEnter(engine::Animator& animator, const engine::AnimStateInfo& state) override;
};

}  // namespace game
