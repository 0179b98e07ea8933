/*
 * Slides target to anchoredPosition when the hook's animator state is entered. It interpolates
 * from wherever the rect is at that moment, or sets the position at once when seconds is not
 * positive.
 */
#include "game/framework/dev/AnimatorStateSlide.h"

#include "engine/anim/Animator.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

namespace game {

static const bool kAnimatorStateSlideReg = engine::RegisterComponent<AnimatorStateSlide>("AnimatorStateSlide");

void AnimatorStateSlide::Fields(engine::FieldList<AnimatorStateSlide>& f) {
  f.Field("state", &AnimatorStateSlide::state)
      .Field("target", &AnimatorStateSlide::target)
      .Field("anchoredPosition", &AnimatorStateSlide::anchoredPosition)
      .Field("seconds", &AnimatorStateSlide::seconds);
}

void AnimatorStateSlide::Slide() {
  engine::RectTransform* rt = target.Get();
  if (!rt) return;
  // A slide still running from an earlier entry would go on writing the position against the new
  // one.
  engine::Tween::KillTarget(rt);
  const engine::Animator* a = animator_.Get();
  const auto clock = a && a->runsUnscaled() ? engine::TweenClock::Real : engine::TweenClock::Scaled;
  if (seconds <= 0) {
    rt->SetAnchoredPosition(anchoredPosition);
    return;
  }
  const engine::Vec2 from = rt->anchoredPosition();
  const engine::Vec2 to = anchoredPosition;
  engine::Ref<engine::RectTransform> ref(rt);
  engine::Tween::Float(0, 1, seconds, [ref, from, to](float t) {
    // The rect may be destroyed during the slide, hence the Ref. Going from x = 100 to x = 20, t =
    // 0.25 gives 80.
    if (engine::RectTransform* r = ref.Get()) r->SetAnchoredPosition(from + (to - from) * t);
  })
      .SetClock(clock)
      .SetTarget(rt);
}

}  // namespace game
