#pragma once
// Implemented by components that want trigger and contact callbacks. They are delivered to
// the enabled listeners on the collider's object and, when the collider belongs to a body
// on another object, on the body's object too; after each physics step, in a sorted,
// repeatable order (see PhysicsWorld.h).
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class IPhysicsListener {
 public:
  virtual ~IPhysicsListener() = default;
  // `other` is the collider that entered, stays in or left the trigger (or the trigger
  // that this object's collider entered).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  // Every physics step after the enter step while the two still overlap.
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
};

}  // namespace engine
