/*
 * Gives a sphere its local bounds and its closest point under the object's scale, and rebuilds
 * only when SetRadius changes the radius.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

static const bool kSphereColliderReg = RegisterComponent<SphereCollider>("SphereCollider");

void SphereCollider::SetRadius(float r) {
  if (radius_ == r) return;
  radius_ = r;
  Rebuild();
}

void SphereCollider::LocalBounds(Vec3& min, Vec3& max) const {
  min = center_ - Vec3(radius_);
  max = center_ + Vec3(radius_);
}

Vec3 SphereCollider::ClosestPoint(const Vec3& point) const {
  const Transform& t = transform();
  Vec3 s = glm::abs(t.lossyScale());
  Vec3 c = t.position() + t.rotation() * (center_ * t.lossyScale());
  // One radius for all axes: 0.5 under scale (1, -3, 2) gives 1.5.
  float r = radius_ * std::max(s.x, std::max(s.y, s.z));
  Vec3 d = point - c;
  float len = glm::length(d);
  // A point inside or on the sphere is its own answer.
  if (len <= r) return point;
  return c + d * (r / len);
}

}  // namespace engine
