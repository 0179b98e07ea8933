/*
 * Drives the aiming display from a few flags: the show and hide calls change state once, and
 * Update then keeps the display on the hero and the line's far end on the target. The circle's
 * fades are tweens tagged with the circle's transform, so each fade can cancel the opposite one.
 * The circle's size comes from the hero's attach range, which is read in both Awake and Start.
 */
#include "game/combat/hero/SwallowTip.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/fx/LineRenderer.h"
#include "engine/tween/Tween.h"
#include "game/combat/hero/GloobPlayer.h"

namespace game {

static const bool kSwallowTipReg = engine::RegisterComponent<SwallowTip>("SwallowTip");

void SwallowTip::Fields(engine::FieldList<SwallowTip>& f) {
  f.Field("mCircleTrans", &SwallowTip::mCircleTrans)
      .Field("_gloobPlayer", &SwallowTip::_gloobPlayer)
      .Field("followTrans", &SwallowTip::followTrans)
      .Field("swallowLine", &SwallowTip::swallowLine)
      .Field("enableTarget", &SwallowTip::enableTarget)
      .Field("disableTarget", &SwallowTip::disableTarget)
      .Field("offset", &SwallowTip::offset);
}

void SwallowTip::Awake() {
  mAnimator = GetComponent<engine::Animator>();
  if (engine::Transform* circle = mCircleTrans.Get()) _arcRender = circle->object().GetComponent<engine::Renderer>();
  // SetFarEnd and HideLine write point 1, so the line needs at least two points before either
  // runs.
  if (engine::LineRenderer* line = swallowLine.Get(); line && line->positionCount() < 2) line->SetPositionCount(2);
  TakeRange();
  SetAlpha(0);
}

// The hero's properties are read in its own creation step, which may come after this one.
void SwallowTip::Start() { TakeRange(); }

// The range is a radius while the circle is scaled by its width: an AttachRange of 3 gives radius
// 3 and a scale of 6. Without a hero the previous values stay.
void SwallowTip::TakeRange() {
  const GloobPlayer* hero = _gloobPlayer.Get();
  if (!hero) return;
  radius = hero->AttachRange;
  if (engine::Transform* circle = mCircleTrans.Get()) circle->SetLocalScale(engine::Vec3(2 * hero->AttachRange));
}

// The value is written twice: CircleAlpha reads it back from _arcTipMpb, and the renderer's
// material is what shows it.
void SwallowTip::SetAlpha(float a) {
  _arcTipMpb.SetFloat(kAlpha, a);
  if (engine::Renderer* r = _arcRender.Get()) r->material.SetFloat(kAlpha, a);
}

void SwallowTip::SetFarEnd(const engine::Vec3& world) {
  engine::LineRenderer* line = swallowLine.Get();
  if (!line) return;
  // A line drawn in its own local space needs the world point converted first, or its end would be
  // displaced by the line's own transform.
  line->SetPosition(1, line->useWorldSpace ? world : line->transform().InverseTransformPoint(world));
}

// Following the hero does not depend on the line being shown. If the target reference yields
// nothing, the line end and the marker stay where they were last put.
void SwallowTip::Update() {
  if (engine::Transform* follow = followTrans.Get())
    transform().SetPositionAndRotation(follow->position() + offset, follow->rotation());
  if (!_isShowLine) return;
  engine::Transform* target = mTargetTrans.Get();
  if (!target) return;
  const engine::Vec3 at = target->position();
  SetFarEnd(at + engine::Vec3(0, kLineLift, 0));
  // For a target at height 0 the line ends at height 1, while the marker lies at 0.01, just above
  // the target's origin.
  if (engine::SceneObject* marker = Marker()) marker->transform().SetPosition(at + engine::Vec3(0, kMarkerLift, 0));
}

void SwallowTip::ShowTip() {
  if (_isShow) return;
  _isShow = true;
  engine::Transform* circle = mCircleTrans.Get();
  if (!circle) return;
  // A fade-out may still be running, and its completion would switch off the circle that is being
  // shown here.
  engine::Tween::KillTarget(circle);
  circle->object().SetActive(true);
  engine::Tween::Float(0, 1, kShowSeconds, [this](float a) { SetAlpha(a); }).SetTarget(circle);
}

void SwallowTip::HideTip() {
  if (!_isShow) return;
  _isShow = false;
  engine::Transform* circle = mCircleTrans.Get();
  if (!circle) return;
  engine::Tween::KillTarget(circle);
  // The circle object stays active until the fade has finished; switching it off at once would cut
  // the fade short.
  engine::Tween::Float(1, 0, kHideSeconds, [this](float a) { SetAlpha(a); })
      .SetTarget(circle)
      .OnComplete([circle] { circle->object().SetActive(false); });
}

void SwallowTip::ShowLine(engine::Transform* targetTrans, bool canSwallow) {
  mTargetTrans = targetTrans;
  // The target is stored before this test, so calling again with another target while the line is
  // up is enough to redirect it: the next Update moves the far end.
  if (_isShowLine || !targetTrans) return;
  _isShowLine = true;
  const engine::Vec3 at = targetTrans->position();
  if (engine::LineRenderer* line = swallowLine.Get()) {
    line->object().SetActive(true);
    SetFarEnd(at + engine::Vec3(0, kFirstLineLift, 0));
  }
  if (canSwallow != _isCanSwallow) {
    _isCanSwallow = canSwallow;
    // The marker for the other state goes off first. Marker() already answers for the new state
    // here because the flag was changed just above.
    if (engine::SceneObject* other = (canSwallow ? disableTarget : enableTarget).Get()) other->SetActive(false);
    if (engine::SceneObject* marker = Marker()) {
      marker->transform().SetPosition(at + engine::Vec3(0, kMarkerLift, 0));
      marker->SetActive(true);
    }
  }
}

void SwallowTip::HideLine() {
  if (!_isShowLine) return;
  _isShowLine = false;
  mTargetTrans.Reset();
  if (engine::LineRenderer* line = swallowLine.Get()) {
    // The far end is pulled back to zero so that the line does not keep its old end point while
    // hidden.
    line->SetPosition(1, engine::Vec3(0));
    line->object().SetActive(false);
  }
}

}  // namespace game
