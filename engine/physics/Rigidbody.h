#pragma once
// A rigid body: dynamic (moved by the solver) or kinematic (moved by its transform or by
// MovePosition/MoveRotation, pushing dynamic bodies). Its shape is the compound of the solid
// primitive colliders on its object and its children (triggers and meshes ride along as
// their own objects), or the shape itself of a single collider on its own object; it turns
// about, and its velocity is that of, the centre of that shape (the body's origin for a
// compound).
//
// Units: metres, seconds, kilograms. Angular velocity is in radians per second (game
// formulas feed it radians); rotations at the API are quaternions.
//
// Defaults: mass 1, drag 0, angular drag 0.05, gravity on, dynamic, no constraints, maximum
// angular velocity 7 rad/s. Drag is a linear damping per second: v *= max(0, 1 - drag * dt)
// each step. A body sleeps after 2 s below 0.1 m/s and 0.1 rad/s.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class PhysicsWorld;
namespace physics_detail { struct Proxy; struct Access; }

class Rigidbody : public Component {
 public:
  static constexpr float kDefaultMaxAngularVelocity = 7.0f;

  float mass() const { return mass_; }
  void SetMass(float kg);
  float drag() const { return drag_; }
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  uint32_t constraints() const { return constraints_; }
  void SetConstraints(uint32_t c);
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float radPerSecond);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  float speed() const;
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose (its object's world pose).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports the body and its object.
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  // Moves the body to the pose during the next step: a kinematic body sweeps there and pushes
  // what is in the way; a dynamic body is placed there.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  bool IsSleeping() const;
  void Sleep();
  void WakeUp();

  // Solid colliders in this body's compound, in creation order.
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;

  static void Fields(FieldList<Rigidbody>& f) {
    f.Field("mass", &Rigidbody::mass_)
        .Field("drag", &Rigidbody::drag_)
        .Field("angularDrag", &Rigidbody::angularDrag_)
        .Field("useGravity", &Rigidbody::useGravity_)
        .Field("isKinematic", &Rigidbody::isKinematic_)
        .Field("constraints", &Rigidbody::constraints_)
        .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity_);
  }

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::Access;
  void PropertiesChanged();

  float mass_ = 1;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  uint32_t constraints_ = kConstraintsNone;
  float maxAngularVelocity_ = kDefaultMaxAngularVelocity;

  // State kept here until the body is in the world.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  Vec3 force_{0}, torque_{0};  // accumulated for the next step (as accelerations)
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vec3 movePosition_{0};
  Quat moveRotation_{1, 0, 0, 0};
  bool sleepRequested_ = false;

  std::vector<Collider*> colliders_;
  physics_detail::Proxy* proxy_ = nullptr;
  PhysicsWorld* world_ = nullptr;
  bool pending_ = false;
};

}  // namespace engine
