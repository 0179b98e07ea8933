/*
 * Scrolls a content rectangle inside a view by dragging, and afterwards by inertia or a spring
 * back to the edge. Distances are measured in the view's local space: Overshoot says how far the
 * content must move to be in range, and MoveContent applies a move and reports the new normalized
 * position. OnBeginDrag has to find a start point before OnDrag does anything. OnDrag builds up
 * velocity_, which LateUpdate uses once OnEndDrag has cleared dragging_.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/World.h"

#include <cmath>

namespace engine {

bool EnumText<ScrollMovementType>::Parse(std::string_view s, ScrollMovementType& v) {
  if (s == "Unrestricted") v = ScrollMovementType::Unrestricted;
  else if (s == "Elastic") v = ScrollMovementType::Elastic;
  else if (s == "Clamped") v = ScrollMovementType::Clamped;
  else return false;
  return true;
}
std::string EnumText<ScrollMovementType>::Name(ScrollMovementType v) {
  return v == ScrollMovementType::Unrestricted ? "Unrestricted" : v == ScrollMovementType::Elastic ? "Elastic" : "Clamped";
}

void ScrollRect::Fields(FieldList<ScrollRect>& f) {
  f.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate);
}
static const bool kScrollRectReg = RegisterComponent<ScrollRect>("ScrollRect");

RectTransform* ScrollRect::view() const {
  // Without a viewport the scroll rectangle's own object serves as the view.
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

namespace {
struct Bounds {
  Vec2 min, max;
};
Bounds ContentInView(const RectTransform& c, const RectTransform& v) {
  Vec3 w[4];
  // Going through world corners includes the content's scale and rotation.
  c.GetWorldCorners(w);
  // Starts inside out, so the first corner sets both limits.
  Bounds b{Vec2(1e30f), Vec2(-1e30f)};
  for (auto& p : w) {
    Vec3 l = v.transform().InverseTransformPoint(p);
    b.min = glm::min(b.min, Vec2(l.x, l.y));
    b.max = glm::max(b.max, Vec2(l.x, l.y));
  }
  return b;
}
}  // namespace

// Returns the move that would bring the content back into range after a shift by delta, or zero on
// an axis that is in range. With a view from 0 to 100 and content from 10 to 210 the answer is
// -10.
Vec2 ScrollRect::Overshoot(Vec2 delta) const {
  RectTransform *c = content.Get(), *v = view();
  if (!c || !v) return Vec2(0);
  Bounds b = ContentInView(*c, *v);
  Rect vr = v->rect();
  Vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    float cmin = b.min[a] + delta[a], cmax = b.max[a] + delta[a];
    float vmin = vr.min()[a], vmax = vr.max()[a];
    if (cmax - cmin <= vmax - vmin) {
      // Smaller than the view: it rests at the left or the top.
      out[a] = a == 0 ? vmin - cmin : vmax - cmax;
    } else if (cmin > vmin) {
      out[a] = vmin - cmin;
    } else if (cmax < vmax) {
      out[a] = vmax - cmax;
    }
  }
  return out;
}

void ScrollRect::MoveContent(Vec2 delta) {
  RectTransform *c = content.Get(), *v = view();
  if (!c || !v) return;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // No move means no onValueChanged either, for instance when a drag runs along a locked axis.
  if (delta == Vec2(0)) return;
  // delta is in the view's space but the anchored position is in the space of the content's
  // parent, so it passes through world space. It is converted as a vector, so the offsets between
  // the objects do not enter.
  Vec3 wd = v->transform().TransformVector({delta.x, delta.y, 0});
  Transform* p = c->transform().parent();
  Vec3 ld = p ? p->InverseTransformVector(wd) : wd;
  c->SetAnchoredPosition(c->anchoredPosition() + Vec2(ld.x, ld.y));
  onValueChanged.Invoke(normalizedPosition());
}

Vec2 ScrollRect::normalizedPosition() const {
  RectTransform *c = content.Get(), *v = view();
  if (!c || !v) return Vec2(0);
  Bounds b = ContentInView(*c, *v);
  Rect vr = v->rect();
  Vec2 out(0);
  for (int a = 0; a < 2; ++a) {
    // span is the length of content that does not fit. Content 300 long starting at -50 in a view
    // from 0 to 100 gives 50 / 200 = 0.25; an axis that fits reports 0.
    float span = (b.max[a] - b.min[a]) - vr.size()[a];
    out[a] = span > 0 ? (vr.min()[a] - b.min[a]) / span : 0;
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
  RectTransform *c = content.Get(), *v = view();
  if (!c || !v) return;
  Bounds b = ContentInView(*c, *v);
  Rect vr = v->rect();
  Vec2 delta(0);
  for (int a = 0; a < 2; ++a) {
    float span = (b.max[a] - b.min[a]) - vr.size()[a];
    if (span <= 0) continue;
    // The inverse of normalizedPosition: for 0.25 and a span of 200 the content's lower edge
    // belongs at -50. An axis that fits is left where it is.
    delta[a] = (vr.min()[a] - p[a] * span) - b.min[a];
  }
  MoveContent(delta);
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* v = view();
  if (!v || !isActiveAndEnabled()) return;
  // From where the finger went down, so the content keeps up with it past the threshold.
  if (!v->ScreenToLocal(e.pressPosition, lastLocal_)) return;
  dragging_ = true;
  velocity_ = Vec2(0);
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* v = view();
  if (!dragging_ || !v) return;
  Vec2 local;
  if (!v->ScreenToLocal(e.position, local)) return;
  Vec2 delta = local - lastLocal_;
  lastLocal_ = local;
  if (movementType == ScrollMovementType::Elastic) {
    // Tests where this step would end, and slows just the axis that would be out of range.
    Vec2 over = Overshoot(delta);
    for (int a = 0; a < 2; ++a)
      if (over[a] != 0) delta[a] *= 0.5f;  // pulling past the end resists
  }
  MoveContent(delta);
  // Moves first and then takes back the excess within the same event, so clamped content does not
  // rest beyond its edge.
  if (movementType == ScrollMovementType::Clamped) MoveContent(Overshoot(Vec2(0)));
  float dt = world().time().unscaledDeltaTime();
  // Averages the old velocity with that of this step, to smooth uneven events: from rest, 10 units
  // in 0.02 s is 500 per second, and 250 is kept.
  if (dt > 0) velocity_ = glm::mix(velocity_, delta / dt, 0.5f);
}

// velocity_ stays, as LateUpdate needs it for the inertia.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vec2(0);
}

void ScrollRect::LateUpdate() {
  if (dragging_ || !content) return;
  // Unscaled time keeps scrolling independent of the game's time scale.
  float dt = world().time().unscaledDeltaTime();
  if (dt <= 0) return;
  Vec2 over = Overshoot(Vec2(0));
  if (movementType == ScrollMovementType::Elastic && over != Vec2(0)) {
    velocity_ = Vec2(0);
    // The share of the way covered depends on elapsed time, not on the frame count. After
    // elasticity seconds exp(-4.6), about 1 percent, of the distance is left; an elasticity of
    // zero or less jumps back at once.
    float k = elasticity > 0 ? 1 - std::exp(-dt * 4.6f / elasticity) : 1;
    Vec2 step = over * k;
    // The exponential approach would not quite arrive, so the last half unit is covered in one
    // step.
    if (glm::length(over - step) < 0.5f) step = over;
    MoveContent(step);
    return;
  }
  if (inertia && glm::length(velocity_) > 1) {
    MoveContent(velocity_ * dt);
    // decelerationRate is the share of speed kept per second: a rate of 0.25 over half a second
    // leaves half the speed.
    velocity_ *= std::pow(decelerationRate, dt);
    if (movementType == ScrollMovementType::Clamped) {
      Vec2 o = Overshoot(Vec2(0));
      if (o != Vec2(0)) {
        MoveContent(o);
        // Reaching an edge on either axis stops the motion on both.
        velocity_ = Vec2(0);
      }
    }
  } else {
    velocity_ = Vec2(0);
  }
}

}  // namespace engine
