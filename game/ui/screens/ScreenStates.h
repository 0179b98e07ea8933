#pragma once
// State behaviours of the screens' animators, which stand in for animated visibility: while
// a state with "HiddenState" runs, the animator's object is faded out and lets clicks through
// (its CanvasGroup); while a state with "GuideState" runs, its child "Guide" is shown.
#include "engine/anim/AnimatorStateBehaviour.h"

namespace game::screens {

struct HiddenState : engine::AnimatorStateBehaviour {
  void OnStateEnter(engine::Animator& a, const engine::AnimStateInfo& s) override;
  void OnStateExit(engine::Animator& a, const engine::AnimStateInfo& s) override;
};

struct GuideState : engine::AnimatorStateBehaviour {
  void OnStateEnter(engine::Animator& a, const engine::AnimStateInfo& s) override;
  void OnStateExit(engine::Animator& a, const engine::AnimStateInfo& s) override;
};

}  // namespace game::screens
