/*
 * Turns anchors, pivot, size delta and anchored position into a transform's local position, and
 * maps points between widget, screen and world. WriteLocal records each position it writes; Sync
 * compares the transform with that record and adds any outside move to the anchored position, so
 * it has to run before anchored_ is read or replaced. Sizes are not stored: rect() climbs through
 * the parents on each call, while the layout pass hands the parent's rectangle down to
 * ApplyInLayout. The root of a screen canvas takes its size from the canvas and is not positioned
 * here.
 */
#include "engine/ui/RectTransform.h"

#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

#include <cstring>

namespace engine {

void RectTransform::Fields(FieldList<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchoredPosition", &RectTransform::anchored_);
}
static const bool kRectTransformReg = RegisterComponent<RectTransform>("RectTransform");

void RectTransform::Awake() { ApplyToTransform(); }

RectTransform* RectTransform::parentRect() const {
  Transform* p = transform().parent();
  return p ? p->object().GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // The climb goes on to the top, so the outermost enabled canvas wins over nested ones.
  for (const Transform* t = &transform(); t; t = t->parent())
    if (auto* c = t->object().GetComponent<Canvas>(); c && c->enabled()) found = c;
  return found;
}

namespace {
bool IsScreenRoot(const RectTransform& rt, Canvas*& canvas) {
  // canvas is filled in even when the answer is false, and may then be null or a nested canvas;
  // use it only after true.
  canvas = rt.object().GetComponent<Canvas>();
  return canvas && canvas->isRootCanvas() && canvas->renderMode != CanvasRenderMode::WorldSpace;
}
}  // namespace

Rect RectTransform::rect() const {
  Canvas* c = nullptr;
  Vec2 size;
  if (IsScreenRoot(*this, c)) {
    size = c->canvasSize();
  } else {
    RectTransform* p = parentRect();
    Vec2 ps = p ? p->size() : Vec2(0);
    // Under a parent 800 wide, anchors at 0.25 and 0.75 span 400, and a size delta of -20 leaves
    // 380. Without a parent the size delta is the whole size.
    size = ps * (anchorMax - anchorMin) + sizeDelta;
  }
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float s) {
  RectTransform* p = parentRect();
  Vec2 ps = p ? p->size() : Vec2(0);
  // The size formula of rect() solved for the size delta: a width of 300 with anchors 0 to 1 in a
  // parent 800 wide needs -500.
  sizeDelta[axis] = s - ps[axis] * (anchorMax[axis] - anchorMin[axis]);
  ApplyToTransform();
}

Vec2 RectTransform::AnchorReference(Vec2) const {
  RectTransform* p = parentRect();
  if (!p) return Vec2(0);
  Rect pr = p->rect();
  // The point lies between the anchors at the pivot's fraction. In a parent 800 wide with a
  // centred pivot, anchors 0 and 0.5 and an own pivot of 0.5 give a = 0.25, so x is -400 + 200 =
  // -200.
  Vec2 a = anchorMin + (anchorMax - anchorMin) * pivot;
  return pr.min() + a * pr.size();
}

void RectTransform::Sync() const {
  // Before the first write there is no record to compare with, and the transform's initial
  // position must not count as a move.
  if (!hasWritten_) return;
  Vec3 lp = transform().localPosition();
  Vec2 now(lp.x, lp.y);
  if (now != written_) {
    // If 50 was written and a tween has moved the transform to 60, an anchored position of 5
    // becomes 15. Updating the record then keeps the same move from being added twice.
    anchored_ += now - written_;  // someone moved the transform: keep it
    written_ = now;
  }
}

Vec2 RectTransform::anchoredPosition() const {
  Sync();
  return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
  // Takes in a pending outside move first. Left for the Sync inside ApplyToTransform, that move
  // would be added on top of p.
  Sync();
  anchored_ = p;
  ApplyToTransform();
}

RectTransform* RectTransform::MarkDriven(Component& c) {
  RectTransform* rt = c.GetComponent<RectTransform>();
  if (!rt) rt = c.object().AddComponent<RectTransform>();
  rt->MarkLayoutDriver();
  return rt;
}

void RectTransform::ApplyToTransform() {
  laidOut_ = false;
  Canvas* c = nullptr;
  if (IsScreenRoot(*this, c)) return;  // the root of a screen canvas is the screen itself
  Sync();
  WriteLocal(AnchorReference(Vec2(0)) + anchored_);
}

// Bit for bit: a zero that changed sign is a change, as the written position would show.
bool RectTransform::SameLayoutInputs(const Rect& parentRect) const {
  if (!laidOut_) return false;
  const LayoutInputs now{anchorMin, anchorMax, pivot, sizeDelta, anchored_, parentRect};
  return std::memcmp(&now, &layoutInputs_, sizeof now) == 0;
}

void RectTransform::RememberLayoutInputs(const Rect& parentRect) {
  layoutInputs_ = {anchorMin, anchorMax, pivot, sizeDelta, anchored_, parentRect};
  laidOut_ = true;
}

void RectTransform::WriteLocal(Vec2 local) {
  laidOut_ = false;  // placed from elsewhere: the next pass places it again
  Vec3 lp = transform().localPosition();
  // An unchanged position is not set again, and z is kept as it is, since the rectangle governs x
  // and y alone.
  if (!hasWritten_ || lp.x != local.x || lp.y != local.y) transform().SetLocalPosition({local.x, local.y, lp.z});
  written_ = local;
  hasWritten_ = true;
}

Rect RectTransform::ApplyInLayout(const Rect& parentRect) {
  // An outside move changes anchored_ here, so the comparison below sees different inputs and the
  // position is written again.
  Sync();
  const Vec2 size = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
  const Rect own{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // Placed from these very inputs last time and not moved since: the position stands.
  if (SameLayoutInputs(parentRect)) return own;
  const Vec2 a = anchorMin + (anchorMax - anchorMin) * pivot;
  WriteLocal(parentRect.min() + a * parentRect.size() + anchored_);
  // Has to follow WriteLocal, which clears laidOut_.
  RememberLayoutInputs(parentRect);
  return own;
}

Rect RectTransform::ApplyAsLayoutRoot() {
  Canvas* c = nullptr;
  if (IsScreenRoot(*this, c)) {
    const Vec2 size = c->canvasSize();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  }
  const RectTransform* p = parentRect();
  // One look at the parent gives both position and size. The inputs are not remembered, so a later
  // ApplyInLayout places the widget anew.
  const Rect pr = p ? p->rect() : Rect{};
  Sync();
  const Vec2 a = anchorMin + (anchorMax - anchorMin) * pivot;
  WriteLocal((p ? pr.min() + a * pr.size() : Vec2(0)) + anchored_);
  const Vec2 size = pr.size() * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

namespace {
// Widget-local to canvas-local for screen canvases.
Mat4 WidgetToCanvas(const RectTransform& rt, const Canvas& root) {
  return root.transform().worldToLocalMatrix() * rt.transform().localToWorldMatrix();
}
}  // namespace

bool RectTransform::LocalToScreen(Vec2 local, Vec2& screen) const {
  Canvas* root = rootCanvas();
  if (!root) return false;
  if (root->renderMode == CanvasRenderMode::WorldSpace) {
    Camera* cam = root->eventCamera();
    if (!cam) return false;
    Vec3 w = transform().TransformPoint({local.x, local.y, 0});
    Vec3 s = cam->WorldToScreenPoint(w);
    // Points on or behind the camera's plane have no usable screen position.
    if (s.z <= 0) return false;
    screen = {s.x, s.y};
    return true;
  }
  Vec4 c = WidgetToCanvas(*this, *root) * Vec4(local, 0, 1);
  Rect pr = root->pixelRect();
  // Canvas-local (0, 0) falls on the centre of the pixel rectangle. With that centre at (960, 540)
  // and a scale of 2, canvas point (100, -50) maps to pixel (1160, 440).
  screen = pr.center() + Vec2(c.x, c.y) * root->scaleFactor();
  return true;
}

bool RectTransform::ScreenToLocal(Vec2 screen, Vec2& local) const {
  Canvas* root = rootCanvas();
  if (!root) return false;
  if (root->renderMode == CanvasRenderMode::WorldSpace) {
    Camera* cam = root->eventCamera();
    if (!cam) return false;
    Vec3 hit;
    // The plane is the widget's own, so a tilted widget is hit where it is seen.
    if (!cam->ScreenPointToPlane(screen, transform().position(), transform().forward(), hit)) return false;
    Vec3 l = transform().InverseTransformPoint(hit);
    local = {l.x, l.y};
    return true;
  }
  Rect pr = root->pixelRect();
  float s = root->scaleFactor();
  Vec2 c = (screen - pr.center()) / s;
  Mat4 inv = glm::inverse(WidgetToCanvas(*this, *root));
  // a is the screen point and b the canvas's z direction, both in the widget's space; together
  // they form the line of sight through the pixel.
  Vec4 a = inv * Vec4(c, 0, 1);
  Vec4 b = inv * Vec4(0, 0, 1, 0);
  // The line runs parallel to the widget's plane, so a point exists only if the line already lies
  // in it.
  if (std::abs(b.z) < 1e-8f) {
    if (std::abs(a.z) > 1e-5f) return false;
    local = {a.x, a.y};
    return true;
  }
  // Solves a.z + t * b.z = 0: with a.z 5 and b.z -1, t is 5.
  float t = -a.z / b.z;  // onto the widget's own plane
  local = {a.x + t * b.x, a.y + t * b.y};
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Vec2 l;
  return ScreenToLocal(screen, l) && rect().Contains(l);
}

bool RectTransform::GetScreenCorners(Vec2 out[4]) const {
  Rect r = rect();
  const Vec2 lc[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  // On failure the corners before the failing one have already been written.
  for (int i = 0; i < 4; ++i)
    if (!LocalToScreen(lc[i], out[i])) return false;
  return true;
}

Rect RectTransform::screenRect() const {
  Vec2 c[4];
  // One corner that cannot be mapped makes the whole result an empty rectangle. For a rotated
  // widget the bounds are larger than the widget itself.
  if (!GetScreenCorners(c)) return {};
  Vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
  Rect r = rect();
  const Vec2 lc[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  for (int i = 0; i < 4; ++i) out[i] = transform().TransformPoint({lc[i].x, lc[i].y, 0});
}

}  // namespace engine
