#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  Shape shape() const override { return Shape::Sphere; }
  // Radius before scale; the largest axis of the object's scale applies.
  float radius() const { return radius_; }
  void SetRadius(float r);
  Vec3 ClosestPoint(const Vec3& point) const override;

  static void Fields(FieldList<SphereCollider>& f) {
    BaseFields(f);
    f.Field("radius", &SphereCollider::radius_);
  }

 protected:
  void LocalBounds(Vec3& min, Vec3& max) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
