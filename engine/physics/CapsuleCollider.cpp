/*
 * Holds a capsule's radius, height and axis, rebuilding when one changes; nearest-point queries
 * run against the world-space core segment derived from the object's transform.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

static const bool kCapsuleColliderReg = RegisterComponent<CapsuleCollider>("CapsuleCollider");

void CapsuleCollider::SetRadius(float r) {
  if (radius_ == r) return;
  radius_ = r;
  Rebuild();
}

void CapsuleCollider::SetHeight(float h) {
  if (height_ == h) return;
  height_ = h;
  Rebuild();
}

void CapsuleCollider::SetDirection(int axis) {
  axis = std::clamp(axis, 0, 2);
  if (direction_ == axis) return;
  direction_ = axis;
  Rebuild();
}

void CapsuleCollider::LocalBounds(Vec3& min, Vec3& max) const {
  Vec3 half(radius_);
  half[std::clamp(direction_, 0, 2)] = std::max(radius_, height_ * 0.5f);
  min = center_ - half;
  max = center_ + half;
}

void CapsuleCollider::WorldSegment(Vec3& a, Vec3& b, float& radius) const {
  const Transform& t = transform();
  Vec3 s = t.lossyScale();
  Vec3 as = glm::abs(s);
  int axis = std::clamp(direction_, 0, 2);
  // The larger cross-axis scale wins: scale (1, 2, 3) along axis 1 triples the radius.
  radius = radius_ * std::max(as[(axis + 1) % 3], as[(axis + 2) % 3]);
  // Height includes both caps: height 2, radius 0.5 at unit scale leaves a half length of 0.5.
  // Anything shorter than its diameter becomes a sphere.
  float half = std::max(0.0f, height_ * as[axis] * 0.5f - radius);
  Vec3 dir(0);
  dir[axis] = 1;
  Quat r = t.rotation();
  Vec3 c = t.position() + r * (center_ * s);
  a = c - r * dir * half;
  b = c + r * dir * half;
}

Vec3 CapsuleCollider::ClosestPoint(const Vec3& point) const {
  Vec3 a, b;
  float r;
  WorldSegment(a, b, r);
  Vec3 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // A sphere's core has no length to divide by, so its centre is used.
  Vec3 q = len2 > 1e-12f ? a + ab * std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f) : a;
  Vec3 d = point - q;
  float len = glm::length(d);
  if (len <= r) return point;
  return q + d * (r / len);
}

}  // namespace engine
