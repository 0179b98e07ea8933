#pragma once
// Base of the colliders. A collider sits on its object's layer, is solid or a trigger, and
// belongs to the nearest enabled Rigidbody on its object or an ancestor (a compound body),
// else it is static. Shapes follow the object's scale (checked each physics step and before
// SyncTransforms); the setters rebuild the shape at once.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail { struct Proxy; struct Access; }

class Collider : public Component {
 public:
  enum class Shape { Box, Sphere, Capsule, Mesh };
  virtual Shape shape() const = 0;

  // Centre in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  int layer() const;

  // The body this collider moves with; nullptr when static (or not yet in the world).
  Rigidbody* attachedRigidbody() const;
  // World-space bounds of the shape as placed now.
  Bounds bounds() const;
  // The point of this collider nearest to `point`, in world space (the point itself when
  // it lies inside). Meshes answer the nearest point on their triangles.
  virtual Vec3 ClosestPoint(const Vec3& point) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  template <class T>
  static void BaseFields(FieldList<T>& f) {
    f.Field("center", &Collider::center_).Field("isTrigger", &Collider::isTrigger_);
  }
  void Rebuild();
  // Local-space bounds of the shape (centre included), before the object's scale.
  virtual void LocalBounds(Vec3& min, Vec3& max) const = 0;

  Vec3 center_{0};
  bool isTrigger_ = false;

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Access;
  physics_detail::Proxy* proxy_ = nullptr;  // own object (static, trigger, mesh)
  Rigidbody* body_ = nullptr;               // the body whose compound holds this collider
  PhysicsWorld* world_ = nullptr;
  bool pending_ = false;
};

}  // namespace engine
