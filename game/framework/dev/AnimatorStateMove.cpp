/*
 * Moves target to a fixed local position when the hook's animator state is entered, by a tween or
 * at once when seconds is not positive.
 */
#include "game/framework/dev/AnimatorStateMove.h"

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

namespace game {

static const bool kAnimatorStateMoveReg = engine::RegisterComponent<AnimatorStateMove>("AnimatorStateMove");

void AnimatorStateMove::Fields(engine::FieldList<AnimatorStateMove>& f) {
  f.Field("state", &AnimatorStateMove::state)
      .Field("target", &AnimatorStateMove::target)
      .Field("localPosition", &AnimatorStateMove::localPosition)
      .Field("seconds", &AnimatorStateMove::seconds);
}

void AnimatorStateMove::Move() {
  engine::Transform* t = target.Get();
  if (!t) return;
  // Comes before the instant case too, or a tween still running from an earlier entry could
  // overwrite the position.
  engine::Tween::KillTarget(t);
  if (seconds <= 0) {
    t->SetLocalPosition(localPosition);
    return;
  }
  // With the animator gone, the move falls back to scaled time.
  const engine::Animator* a = animator_.Get();
  engine::Tween::LocalMove(t, localPosition, seconds)
      .SetClock(a && a->runsUnscaled() ? engine::TweenClock::Real : engine::TweenClock::Scaled)
      .SetTarget(t);
}

}  // namespace game
