#pragma once
// Plain values that physics queries and callbacks hand out. Pointers in them are valid for
// the frame they were produced in; store Ref<> handles to keep anything longer.
#include "engine/core/Math.h"

#include <cstdint>
#include <limits>

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

// Whether a query reports trigger colliders. UseGlobal follows Physics::queriesHitTriggers().
enum class QueryTriggers { UseGlobal, Ignore, Collide };

// How AddForce/AddTorque apply: Force (N, over the step, scaled by 1/mass), Acceleration
// (m/s², over the step, mass ignored), Impulse (N·s, at once, scaled by 1/mass) and
// VelocityChange (m/s, at once, mass ignored).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Frozen axes of a rigid body, in world space. A bit set.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
  kFreezeAll = kFreezePosition | kFreezeRotation,
};

// An axis-aligned box in world space.
struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const;
};

// One hit of a ray or sweep. A sweep that starts inside a collider reports it with
// distance 0, point (0, 0, 0) and the reversed sweep direction as its normal.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  Rigidbody* rigidbody() const;  // the collider's attached body, or nullptr
  Transform* transform() const;  // the body's transform when attached, else the collider's
};

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};       // from the other collider towards the receiver
  float separation = 0; // negative while penetrating
};

// What OnCollisionEnter receives. "Other" is the collider that was touched.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Collider* thisCollider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other collider's body, or nullptr
  ContactPoint contact;            // the first contact point
  int contactCount = 0;
  Vec3 impulse{0};                 // total impulse the solver applied to the receiver (N·s)
  SceneObject& gameObject() const; // the other body's object, else the other collider's
  Transform& transform() const;
};

}  // namespace engine
