/*
 * Turns component changes into calls on the collider's PhysicsWorld and computes world bounds from
 * the shape's local box; while no world is set, changes are only stored.
 */
#include "engine/physics/Collider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

void Collider::SetCenter(const Vec3& c) {
  if (center_ == c) return;
  center_ = c;
  Rebuild();
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  Rebuild();
}

int Collider::layer() const { return object().layer(); }

Rigidbody* Collider::attachedRigidbody() const { return body_; }

void Collider::Rebuild() {
  if (world_) world_->ColliderChanged(this);
}

void Collider::OnEnable() {
  auto& pw = world().Service<PhysicsWorld>();
  pw.AddCollider(this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

Bounds Collider::bounds() const {
  Vec3 lo, hi;
  LocalBounds(lo, hi);
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  Quat r = t.rotation();
  Vec3 p = t.position();
  Vec3 mn(kInfinity), mx(-kInfinity);
  // Bits 0, 1 and 2 of i pick hi over lo on x, y and z, so 5 gives (hi.x, lo.y, hi.z). All corners
  // are needed because rotation moves the extremes: a box with half size 1 turned 45 degrees about
  // Z reaches about 1.41 on x and y.
  for (int i = 0; i < 8; ++i) {
    Vec3 c((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    Vec3 w = p + r * (c * s);
    mn = glm::min(mn, w);
    mx = glm::max(mx, w);
  }
  Bounds b;
  b.center = (mn + mx) * 0.5f;
  b.extents = (mx - mn) * 0.5f;
  return b;
}

}  // namespace engine
