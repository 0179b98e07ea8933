/*
 * Turns one pointer's press, drags and release into a direction and a strength, after converting
 * screen points to the touch area's local space. IsTouching, IsCancel and pointerId_ decide which
 * events count. Release and cancel both go through ResetToInit, which zeroes the output and raises
 * OnTouchUp. Awake has to find the rects before it calls ResetToInit, since that places the pad
 * and knob.
 */
#include "game/combat/actor/JoystickControl.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/core/SeamSlot.h"

namespace game {

static const bool kJoystickControlReg = engine::RegisterComponent<JoystickControl>("JoystickControl");

namespace {
struct Cached {
  engine::Ref<JoystickControl> live;
};

// Pad and knob are anchored at the touch area's centre (its pivot), so their anchored
// positions are points of the area's local space.
void PlaceAt(engine::RectTransform* rt, engine::Vec2 p) {
  if (rt) rt->SetAnchoredPosition(p);
}

engine::Vec2 PositionOf(const engine::RectTransform* rt) { return rt ? rt->anchoredPosition() : engine::Vec2(0); }
}  // namespace

void JoystickControl::Fields(engine::FieldList<JoystickControl>& f) {
  f.Field("joystickBgImage", &JoystickControl::joystickBgImage)
      .Field("joystickImage", &JoystickControl::joystickImage)
      .Field("MovementRange", &JoystickControl::MovementRange)
      .Field("IsStickBgMove", &JoystickControl::IsStickBgMove)
      .Field("CanTouch", &JoystickControl::CanTouch);
}

JoystickControl* JoystickControl::Instance() {
  Cached* c = WorldStatics::Current<Cached>();
  // Without a cache entry the lookup ends here, before the current world is dereferenced below.
  if (!c) return nullptr;
  if (JoystickControl* live = c->live.Get()) return live;
  JoystickControl* found = engine::World::Current()->FindObjectOfType<JoystickControl>();
  // A failed search stores null, so the next call searches again.
  c->live = found;
  return found;
}

void JoystickControl::Awake() {
  WorldStatics::For<Cached>(world()).live = this;
  theCanvas = GetComponentInParent<engine::Canvas>(true);
  if (engine::Canvas* canvas = theCanvas.Get()) {
    // A nested canvas is replaced by its root, so the event camera and CanvasSize both come from
    // the root.
    if (engine::Canvas* root = canvas->rootCanvas()) theCanvas = root;
    worldCamera = theCanvas->eventCamera();
  }
  rectTrans = GetComponent<engine::RectTransform>();
  // The images' own creation runs after ours (children wake after their parent).
  if (engine::Image* bg = joystickBgImage.Get()) joystickBgRectTrans = bg->GetComponent<engine::RectTransform>();
  if (engine::Image* knob = joystickImage.Get()) joystickRectTrans = knob->GetComponent<engine::RectTransform>();
  if (engine::RectTransform* rt = rectTrans.Get()) rt->SetAnchoredPosition(kInitPos);
  initPos = rectTrans ? rectTrans->anchoredPosition() : kInitPos;
  ResetToInit();
}

void JoystickControl::OnDestroy() {
  Cached& c = WorldStatics::For<Cached>(world());
  // Another stick may have registered since; its entry is left alone.
  if (c.live.Get() == this) c.live.Reset();
}

void JoystickControl::SetLook(float alpha) {
  for (engine::Image* img : {joystickBgImage.Get(), joystickImage.Get()})
    if (img) img->color = engine::Color(1, 1, 1, alpha);
}

void JoystickControl::ResetToInit() {
  PlaceAt(joystickBgRectTrans.Get(), initPos);
  PlaceAt(joystickRectTrans.Get(), initPos);
  // The hub hides the stick at rest.
  SetLook(world().scenes().activeSceneName() == "Mainbase" ? 0.f : 0.4f);
  mDirection = engine::Vec2(0);
  mValue = 0;
  // Raised after the zeroing, so listeners read no direction. Awake comes through here too, so it
  // also fires without a touch.
  OnTouchUp.Invoke();
}

void JoystickControl::CancelTouch() {
  if (!IsTouching || IsCancel) return;
  // The flags change before the reset, so here listeners of OnTouchUp see IsDrag() false, unlike
  // on a release. The finger still down is ignored until a new press.
  IsTouching = false;
  IsCancel = true;
  ResetToInit();
}

engine::Vec2 JoystickControl::ScreenToUI(engine::Vec2 screenPoint) const {
  engine::Vec2 local = screenPoint;
  if (const engine::RectTransform* rt = rectTrans.Get()) rt->ScreenToLocal(screenPoint, local);
  return local;
}

engine::Vec2 JoystickControl::CanvasSize() const {
  const engine::Canvas* canvas = theCanvas.Get();
  return canvas ? canvas->canvasSize() : engine::Vec2(0);
}

void JoystickControl::OnPointerDown(engine::PointerEventData& e) {
  // Only new presses are refused; a drag under way goes on.
  if (!enableDrag) return;
  // A second finger while the stick is held would restart the touch: it is ignored.
  if (IsTouching && e.pointerId != pointerId_) return;
  // Cleared before the CanTouch test, so even a press refused there drops an earlier cancel and
  // direction.
  IsTouching = false;
  IsCancel = false;
  mDirection = engine::Vec2(0);
  mValue = 0;
  if (!CanTouch) return;
  IsTouching = true;
  pointerId_ = e.pointerId;
  const engine::Vec2 p = ScreenToUI(e.position);
  // The fixed-pad branch of OnDrag measures from this point, where the pad is also placed.
  startPos = p;
  PlaceAt(joystickBgRectTrans.Get(), p);
  PlaceAt(joystickRectTrans.Get(), p);
  SetLook(1);
  OnTouchDown.Invoke();
}

void JoystickControl::OnDrag(engine::PointerEventData& e) {
  if (!IsTouching || IsCancel || e.pointerId != pointerId_) return;
  const engine::Vec2 p = ScreenToUI(e.position);
  const float R = static_cast<float>(MovementRange);
  engine::Vec2 pad = PositionOf(joystickBgRectTrans.Get());
  engine::Vec2 knob;
  if (IsStickBgMove) {
    const engine::Vec2 v = p - pad;
    const float len2 = glm::dot(v, v);
    if (len2 > R * R) {
      // The pad trails the finger at exactly the range: with the pad at 0, the finger at 150 and a
      // range of 100, the pad moves to 50 and the knob stays under the finger at full strength.
      pad = p - v * (R / std::sqrt(len2));
      PlaceAt(joystickBgRectTrans.Get(), pad);
    }
    engine::Vec2 w = p - pad;
    if (glm::length(w) > R) w = glm::normalize(w) * R;
    knob = pad + w;
  } else {
    engine::Vec2 w = p - startPos;
    // Here the pad stays put, so a finger 150 away leaves the knob at 100. The length test also
    // keeps a zero offset from being normalized.
    if (glm::length(w) > R) w = glm::normalize(w) * R;
    knob = startPos + w;
    pad = PositionOf(joystickBgRectTrans.Get());
  }
  PlaceAt(joystickRectTrans.Get(), knob);
  const engine::Vec2 d = knob - pad;
  const float dist = glm::length(d);
  mValue = R > 0 ? dist / R : 0;
  // A knob offset of (30, 40) with range 100 has length 50, so mValue is 0.5 and mDirection is
  // (0.3, 0.4): the direction already carries the strength. A knob on the pad's centre gives zero
  // instead of a division by zero.
  const engine::Vec2 u = dist > 1e-5f ? d / dist : engine::Vec2(0);
  mDirection = u * mValue;
}

void JoystickControl::OnPointerUp(engine::PointerEventData& e) {
  // A cancelled touch has already cleared IsTouching, so lifting its finger doesn't raise
  // OnTouchUp a second time.
  if (!IsTouching || e.pointerId != pointerId_) return;
  // Listeners of OnTouchUp still see the stick dragged.
  ResetToInit();
  IsTouching = false;
  IsCancel = false;
}

}  // namespace game
