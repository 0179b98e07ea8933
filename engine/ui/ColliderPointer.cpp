/*
 * Turns input commands into pointer events for handlers on collider objects. Touch commands pick
 * and release the pressed object and record the latest position; the Input phase then sends one
 * drag and one over event per frame from that position, however many moves arrived. Send delivers
 * them all, and the pressed object is held by a Ref that is read again before each use.
 */
#include "engine/ui/ColliderPointer.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Skips objects that are gone or inactive, and components that are disabled. At most eight
// handlers per object are called, in component order.
template <class F>
void Send(SceneObject* o, F&& f) {
  if (!o || o->destroyed() || !o->activeInHierarchy()) return;
  IColliderPointerHandler* targets[8];
  int n = 0;
  for (auto& c : o->components())
    if (!c->destroyed() && c->enabled())
      if (auto* h = dynamic_cast<IColliderPointerHandler*>(c.get()); h && n < 8) targets[n++] = h;
  // A handler may destroy the object; the list was taken first.
  for (int i = 0; i < n; ++i) f(*targets[i]);
}

}  // namespace

ColliderPointer::ColliderPointer(World& world) : world_(world) {
  // After the input phase has applied the frame's commands: drags see this frame's position.
  world.Service<Input>().AddListener(this);
  world.Subscribe(Phase::Input, this);
}

ColliderPointer::~ColliderPointer() {
  if (auto* in = world_.FindService<Input>()) in->RemoveListener(this);
}

// Answers null without a main camera or when the ray hits nothing within `layerMask`.
SceneObject* ColliderPointer::ObjectUnder(Vec2 screen) const {
  Camera* cam = Camera::Main(world_);
  if (!cam) return nullptr;
  const Camera::Ray ray = cam->ScreenPointToRay(screen);
  RaycastHit hit;
  if (!Physics::Raycast(ray.origin, ray.direction, hit, kInfinity, layerMask, QueryTriggers::Collide)) return nullptr;
  return hit.collider ? &hit.collider->object() : nullptr;
}

void ColliderPointer::OnInputCommand(const InputCommand& c) {
  const ColliderPointerEvent e{c.touchId, c.position};
  switch (c.type) {
    case InputCommandType::TouchDown: {
      if (held_) return;  // one pointer: later touches are not followed
      held_ = true;
      pointerId_ = c.touchId;
      position_ = c.position;
      pressed_.Reset();
      // The touch is already held at this point, so a press on a widget still keeps later touches
      // out; it just leaves `pressed_` empty.
      if (world_.Service<UiSystem>().Raycast(c.position)) return;
      SceneObject* hit = ObjectUnder(c.position);
      pressed_ = hit;
      Send(hit, [&](IColliderPointerHandler& h) { h.OnColliderPointerDown(e); });
      break;
    }
    case InputCommandType::TouchMove:
      if (held_ && c.touchId == pointerId_) position_ = c.position;
      break;
    case InputCommandType::TouchUp:
    case InputCommandType::TouchCancel: {
      // Lifting a finger that is not the followed one changes nothing.
      if (!held_ || c.touchId != pointerId_) return;
      held_ = false;
      position_ = c.position;
      SceneObject* press = pressed_.Get();
      // Cleared before the handlers run, so pressed() and held() already report the release to
      // them.
      pressed_.Reset();
      Send(press, [&](IColliderPointerHandler& h) { h.OnColliderPointerUp(e); });
      break;
    }
    default: break;
  }
}

void ColliderPointer::OnPhase(Phase phase, float) {
  if (phase != Phase::Input || !held_) return;
  const ColliderPointerEvent e{pointerId_, position_};
  Send(pressed_.Get(), [&](IColliderPointerHandler& h) { h.OnColliderPointerDrag(e); });
  // A drag handler may have ended the touch, and then no over event follows.
  if (!held_) return;
  Send(ObjectUnder(position_), [&](IColliderPointerHandler& h) { h.OnColliderPointerOver(e); });
}

}  // namespace engine
