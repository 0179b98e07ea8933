#pragma once
// Marks attack states in a controller ("behaviours": ["MeleeAttackAnimatorState"]): leaving
// such a state finishes the swing through the relay on the animator's object, so a swing ends
// even when its clip's own finish event is skipped (an interrupted or cross-faded clip).
#include "engine/anim/AnimatorStateBehaviour.h"

namespace game {

class MeleeAttackAnimatorState : public engine::AnimatorStateBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimStateInfo& state) override;
};

}  // namespace game
