#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Shape shape() const override { return Shape::Box; }
  // Full size in the object's local space (metres before scale).
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);
  Vec3 ClosestPoint(const Vec3& point) const override;

  static void Fields(FieldList<BoxCollider>& f) {
    BaseFields(f);
    f.Field("size", &BoxCollider::size_);
  }

 protected:
  void LocalBounds(Vec3& min, Vec3& max) const override;

 private:
  Vec3 size_{1};
};

}  // namespace engine
