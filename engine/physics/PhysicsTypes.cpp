/*
 * Resolves query and contact results to engine objects, preferring the attached body's object and
 * falling back to the collider's own.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

bool Bounds::Contains(const Vec3& p) const {
  // Points exactly on a face count as inside.
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  if (Rigidbody* r = rigidbody()) return &r->transform();
  return collider ? &collider->transform() : nullptr;
}

// With no rigidbody, collider must be set, as it is dereferenced unchecked.
SceneObject& Collision::gameObject() const { return rigidbody ? rigidbody->object() : collider->object(); }
Transform& Collision::transform() const { return gameObject().transform(); }

}  // namespace engine
