/*
 * Keeps a body's settings and motion usable before and after it has a Bullet body. Setters write
 * the members here; once proxy_ is set, velocities are read from and written to the Bullet body as
 * well. Mass, gravity, kinematic state and constraints also report to the world through
 * PropertiesChanged, while drag and the angular speed limit are just stored. Forces and torques
 * gather in force_ and torque_, whereas impulses and velocity changes take effect at once through
 * the velocity setters.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

static const bool kRigidbodyReg = RegisterComponent<Rigidbody>("Rigidbody");

void Rigidbody::OnEnable() { world().Service<PhysicsWorld>().AddBody(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::PropertiesChanged() {
  if (world_) world_->BodyChanged(this);
}

void Rigidbody::SetMass(float kg) {
  // SetMass(0) stores 0.0001, so AddForce and AddTorque can divide by the mass set here.
  mass_ = std::max(1e-4f, kg);
  PropertiesChanged();
}
void Rigidbody::SetDrag(float d) { drag_ = std::max(0.0f, d); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = std::max(0.0f, d); }
void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  PropertiesChanged();
}
void Rigidbody::SetIsKinematic(bool kinematic) {
  if (isKinematic_ == kinematic) return;
  if (proxy_ && !isKinematic_) {
    velocity_ = FromBt(proxy_->rigid()->getLinearVelocity());
    angularVelocity_ = FromBt(proxy_->rigid()->getAngularVelocity());
  }
  isKinematic_ = kinematic;
  // Turning kinematic clears the stored motion. The velocity, force and torque calls then do
  // nothing until the body is dynamic again.
  if (kinematic) {
    velocity_ = Vec3(0);
    angularVelocity_ = Vec3(0);
  }
  PropertiesChanged();
}
void Rigidbody::SetConstraints(uint32_t c) {
  constraints_ = c;
  PropertiesChanged();
}
void Rigidbody::SetMaxAngularVelocity(float radPerSecond) { maxAngularVelocity_ = std::max(0.0f, radPerSecond); }

Vec3 Rigidbody::velocity() const {
  // A kinematic body answers the velocity of its last move.
  if (proxy_) {
    physics_detail::SettleVelocity(proxy_);
    return FromBt(proxy_->rigid()->getLinearVelocity());
  }
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (isKinematic_) return;
  velocity_ = v;
  if (proxy_) {
    btRigidBody* r = proxy_->rigid();
    r->setLinearVelocity(ToBt(v));
    // Bullet does not integrate a sleeping body, so a new velocity must wake it; setting zero
    // leaves a sleeper asleep.
    if (v != Vec3(0)) r->activate(true);
  }
}

float Rigidbody::speed() const { return glm::length(velocity()); }

Vec3 Rigidbody::angularVelocity() const {
  if (proxy_) {
    physics_detail::SettleVelocity(proxy_);
    return FromBt(proxy_->rigid()->getAngularVelocity());
  }
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (isKinematic_) return;
  Vec3 v = w;
  float len = glm::length(v);
  // Shortens the vector and keeps its axis: with a limit of 7, (0, 14, 0) becomes (0, 7, 0).
  if (len > maxAngularVelocity_ && len > 0) v *= maxAngularVelocity_ / len;
  angularVelocity_ = v;
  if (proxy_) {
    btRigidBody* r = proxy_->rigid();
    r->setAngularVelocity(ToBt(v));
    if (v != Vec3(0)) r->activate(true);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Scaling by mass lets both continuous modes share one sum: at mass 2, an acceleration of 3
    // adds 6, while an impulse of 6 changes the velocity by 3.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: SetVelocity(velocity() + force / mass_); break;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
  }
  if (proxy_) proxy_->rigid()->activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (isKinematic_) return;
  // Torques go through the inverse inertia; the acceleration forms scale by the inertia so
  // that they read as rad/s² and rad/s.
  auto inertiaScaled = [&](const Vec3& t) {
    // No inertia is known without a Bullet body, so the mass takes its place here and in
    // angularDelta.
    if (!proxy_) return t * mass_;
    btVector3 inv = proxy_->rigid()->getInvInertiaDiagLocal();
    // A zero inverse inertia means the axis cannot turn; it maps to 0, so torque about it drops
    // out instead of dividing by zero.
    Vec3 in(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0, inv.z() > 0 ? 1 / inv.z() : 0);
    Quat r = rotation();
    // The inertia is diagonal only in the body's frame, so the torque is turned into that frame,
    // scaled per axis and turned back.
    return r * ((glm::inverse(r) * t) * in);
  };
  auto angularDelta = [&](const Vec3& t) {
    if (!proxy_) return t / mass_;
    return FromBt(proxy_->rigid()->getInvInertiaTensorWorld() * ToBt(t));
  };
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += inertiaScaled(torque); break;
    case ForceMode::Impulse: SetAngularVelocity(angularVelocity() + angularDelta(torque)); break;
    case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); break;
  }
  if (proxy_) proxy_->rigid()->activate(true);
}

Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetPosition(const Vec3& p) {
  // TeleportBody is given no pose, so the transform has to hold the new one before the call.
  transform().SetPosition(p);
  if (world_) world_->TeleportBody(this);
}

void Rigidbody::SetRotation(const Quat& q) {
  transform().SetRotation(q);
  if (world_) world_->TeleportBody(this);
}

void Rigidbody::MovePosition(const Vec3& p) {
  movePosition_ = p;
  hasMovePosition_ = true;
  // Fills in the half not asked for with the present rotation. An earlier MoveRotation is kept, so
  // the two calls work in either order.
  if (!hasMoveRotation_) moveRotation_ = rotation();
}

void Rigidbody::MoveRotation(const Quat& q) {
  moveRotation_ = q;
  hasMoveRotation_ = true;
  if (!hasMovePosition_) movePosition_ = position();
}

bool Rigidbody::IsSleeping() const {
  if (isKinematic_) return false;
  if (proxy_) return proxy_->rigid()->getActivationState() == ISLAND_SLEEPING;
  return sleepRequested_;
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  velocity_ = angularVelocity_ = Vec3(0);
  if (proxy_) {
    btRigidBody* r = proxy_->rigid();
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    // Forced, because Bullet's plain state setter leaves a body marked DISABLE_DEACTIVATION as it
    // is.
    r->forceActivationState(ISLAND_SLEEPING);
  } else {
    sleepRequested_ = true;
  }
}

void Rigidbody::WakeUp() {
  // Also cancels a Sleep asked for before the Bullet body existed.
  sleepRequested_ = false;
  if (proxy_ && !isKinematic_) proxy_->rigid()->activate(true);
}

}  // namespace engine
