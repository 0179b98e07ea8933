#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  Shape shape() const override { return Shape::Capsule; }
  float radius() const { return radius_; }
  void SetRadius(float r);
  // Full height, caps included; never less than the diameter.
  float height() const { return height_; }
  void SetHeight(float h);
  // Axis of the capsule in the object's local space: 0 = X, 1 = Y, 2 = Z.
  int direction() const { return direction_; }
  void SetDirection(int axis);
  Vec3 ClosestPoint(const Vec3& point) const override;

  static void Fields(FieldList<CapsuleCollider>& f) {
    BaseFields(f);
    f.Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("direction", &CapsuleCollider::direction_);
  }

  // Scaled radius and the two ends of the inner segment, in world space.
  void WorldSegment(Vec3& a, Vec3& b, float& radius) const;

 protected:
  void LocalBounds(Vec3& min, Vec3& max) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
