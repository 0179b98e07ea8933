#pragma once
// Private to engine/physics: the Bullet side of colliders and bodies.
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
class Transform;

namespace physics_detail {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// One Bullet collision object: either a single collider (static, trigger, mesh; following
// its body as a kinematic object when attached to one) or a rigid body with the compound of
// its solid primitive colliders. A body whose only collider sits on its own object takes that
// collider's shape directly (a one-child compound costs a third of the step): Bullet then
// holds the shape's pose, `shapeOffset` from the body's.
struct Proxy {
  enum class Type { Single, Body };
  Type type = Type::Single;
  Collider* collider = nullptr;  // Single
  // Single: the collider's object and transform, and the scale its shape was built at, kept
  // here so that the per-step pass over every proxy reads no collider.
  SceneObject* owner = nullptr;
  const Transform* xf = nullptr;
  Vec3 builtScale{1};
  Rigidbody* body = nullptr;     // Body, or the body a Single follows
  std::unique_ptr<btCollisionObject> object;
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> childShapes;
  std::unique_ptr<btTriangleMesh> mesh;
  // Mesh: how neighbouring triangles meet, so that a contact near a shared edge takes the
  // surface's normal rather than the edge's.
  std::unique_ptr<btTriangleInfoMap> edges;
  std::vector<int> meshCorners;  // the collider's vertex behind each Bullet mesh vertex
  std::vector<Collider*> children;  // Body: compound children by child index
  bool compound = false;             // Body: `shape` is the compound of `children`
  bool offset = false;               // Body: `shapeOffset` is not the identity
  btTransform shapeOffset = btTransform::getIdentity();
  Vec3 lastPos{0};
  Quat lastRot{1, 0, 0, 0};
  std::vector<Vec3> scales;  // lossy scale each collider was built at (one per collider)
  std::vector<Vec3> childPos;  // Body: each child's transform relative to the body
  std::vector<Quat> childRot;
  uint32_t group = 0;
  size_t index = 0;  // in the world's proxy list
  // Body moved by code: the poses its last step went from and to. Its velocity follows from
  // them, worked out only once something reads it (most walkers' velocities never are).
  btTransform stepFrom = btTransform::getIdentity();
  btTransform stepTo = btTransform::getIdentity();
  float stepTime = 0;
  bool velocityDue = false;
  bool builtKinematic = false;
  float builtMass = 0;

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  // The Bullet pose of a body at `pose`, and back.
  btTransform ShapeFrame(const btTransform& pose) const { return offset ? pose * shapeOffset : pose; }
  btTransform BodyFrame(const btTransform& shapePose) const { return offset ? shapePose * shapeOffset.inverse() : shapePose; }
};

// Gives a body moved by code the velocity of its last step if it is still due (Bullet's own
// sum, as the step would have made it).
void SettleVelocity(Proxy* p);

// The dynamics world with the passes of a step that visit every object cut down to the
// objects they can change.
class SteppedWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Keeps each awake kinematic body's step poses for SettleVelocity instead of working out
  // its velocity now.
  void saveKinematicState(btScalar timeStep) override;
  // The solver reads the velocity of every kinematic body a manifold holds.
  void solveConstraints(btContactSolverInfo& info) override;
  // After a step: the boxes of the bodies the step moved (awake dynamic ones). Objects moved
  // by code got theirs in the step's own pass and have not moved since.
  void UpdateSteppedAabbs();
};

// The components' private physics state, for the world.
struct Access {
  static Proxy* ProxyOf(const Collider* c) { return c->proxy_; }
  static void SetProxy(Collider* c, Proxy* p) { c->proxy_ = p; }
  static Rigidbody* BodyOf(const Collider* c) { return c->body_; }
  static void SetBody(Collider* c, Rigidbody* b) { c->body_ = b; }
  static bool Pending(const Collider* c) { return c->pending_; }
  static void SetPending(Collider* c, bool p) { c->pending_ = p; }
  static PhysicsWorld* WorldOf(const Collider* c) { return c->world_; }
  static void SetWorld(Collider* c, PhysicsWorld* w) { c->world_ = w; }

  static Proxy* ProxyOf(const Rigidbody* b) { return b->proxy_; }
  static void SetProxy(Rigidbody* b, Proxy* p) { b->proxy_ = p; }
  static bool Pending(const Rigidbody* b) { return b->pending_; }
  static void SetPending(Rigidbody* b, bool p) { b->pending_ = p; }
  static PhysicsWorld* WorldOf(const Rigidbody* b) { return b->world_; }
  static void SetWorld(Rigidbody* b, PhysicsWorld* w) { b->world_ = w; }
  static std::vector<Collider*>& Children(Rigidbody* b) { return b->colliders_; }
  static Vec3& Velocity(Rigidbody* b) { return b->velocity_; }
  static Vec3& AngularVelocity(Rigidbody* b) { return b->angularVelocity_; }
  static Vec3& Force(Rigidbody* b) { return b->force_; }
  static Vec3& Torque(Rigidbody* b) { return b->torque_; }
  static bool HasMovePosition(const Rigidbody* b) { return b->hasMovePosition_; }
  static bool HasMoveRotation(const Rigidbody* b) { return b->hasMoveRotation_; }
  static const Vec3& MovePosition(const Rigidbody* b) { return b->movePosition_; }
  static const Quat& MoveRotation(const Rigidbody* b) { return b->moveRotation_; }
  static void ClearMoves(Rigidbody* b) { b->hasMovePosition_ = b->hasMoveRotation_ = false; }
  static bool& SleepRequested(Rigidbody* b) { return b->sleepRequested_; }
};

}  // namespace physics_detail
}  // namespace engine
