/*
 * Rebuilds the shape only when its size really changes, and answers bounds in local space and
 * nearest-point queries in world space.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/SceneObject.h"

namespace engine {

static const bool kBoxColliderReg = RegisterComponent<BoxCollider>("BoxCollider");

void BoxCollider::SetSize(const Vec3& s) {
  if (size_ == s) return;
  size_ = s;
  Rebuild();
}

void BoxCollider::LocalBounds(Vec3& min, Vec3& max) const {
  min = center_ - glm::abs(size_) * 0.5f;
  max = center_ + glm::abs(size_) * 0.5f;
}

Vec3 BoxCollider::ClosestPoint(const Vec3& point) const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  Quat r = t.rotation();
  Vec3 c = t.position() + r * (center_ * s);
  Vec3 half = glm::abs(size_ * s) * 0.5f;
  // Undoing the rotation lets each axis clamp on its own; a point already inside comes back
  // exactly, with no rounding from the round trip.
  Vec3 local = glm::inverse(r) * (point - c);
  Vec3 clamped = glm::clamp(local, -half, half);
  if (clamped == local) return point;
  return c + r * clamped;
}

}  // namespace engine
