/*
 * Snaps the target to its starting pose, then turns it and brings it back in one sequence.
 */
#include "game/framework/dev/AnimatorStateSwing.h"

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

namespace game {

static const bool kAnimatorStateSwingReg = engine::RegisterComponent<AnimatorStateSwing>("AnimatorStateSwing");

void AnimatorStateSwing::Swing() {
  engine::Transform* t = target.Get();
  if (!t || seconds <= 0) return;
  // Stops a swing still running on this target, so two sequences never turn it at once.
  engine::Tween::KillTarget(t);
  t->SetLocalEulerAngles(fromEuler);
  auto s = engine::Tween::NewSequence();
  s.Append(engine::Tween::LocalRotate(t, toEuler, seconds).SetEase(engine::Ease::Linear))
      .Append(engine::Tween::LocalRotate(t, engine::Vec3(0), seconds * 0.5f))
      .SetClock(engine::TweenClock::Scaled)
      .SetTarget(t);
}

}  // namespace game
