/*
 * Carries scene poses into Bullet, advances the simulation by one step and writes the results
 * back. Sync does the inbound half, both for Step and for SyncTransforms between steps; its
 * stepping flag decides whether a kinematic move yields velocity and forces are spent, or poses
 * are simply placed. lastPos and lastRot on a proxy hold the pose last exchanged, and an exact
 * difference from them is how an outside move is noticed. Kinematic velocities can be put off
 * during the step until the solver needs them.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

// Syncing transforms into the simulation, stepping it and writing the bodies back.

namespace engine {

using physics_detail::FromBt;
using physics_detail::Proxy;
using physics_detail::ToBt;

namespace {

// A negative max turns the limit off. The direction is kept: length 10 with max 7 scales w by 0.7.
void ClampAngular(btVector3& w, float max) {
  float len = w.length();
  if (max >= 0 && len > max && len > 0) w *= max / len;
}

}  // namespace

// Clearing the flag first makes repeated calls free, so a body with many contacts is worked out
// once. Going from x = 1 to x = 1.2 in 0.02 s gives a velocity of 10 along x.
void physics_detail::SettleVelocity(Proxy* p) {
  if (!p->velocityDue) return;
  p->velocityDue = false;
  // Bullet's own step works the velocity out from these two poses: run it on them.
  btRigidBody* r = p->rigid();
  const btTransform world = r->getWorldTransform();
  const btTransform interpolation = r->getInterpolationWorldTransform();
  r->getInterpolationWorldTransform() = p->stepFrom;
  r->getWorldTransform() = p->stepTo;
  r->saveKinematicState(p->stepTime);
  // saveKinematicState overwrites the interpolation pose, so both poses go back to what they were
  // before the borrowed call.
  r->getWorldTransform() = world;
  r->getInterpolationWorldTransform() = interpolation;
}

void physics_detail::SteppedWorld::saveKinematicState(btScalar timeStep) {
  if (timeStep == 0) return;
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
    if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
    auto* p = static_cast<Proxy*>(body->getUserPointer());
    // Bullet reads the pose from a motion state when there is one, and a body without a proxy has
    // nowhere to keep the two poses, so these are worked out at once.
    if (!p || body->getMotionState()) {
      body->saveKinematicState(timeStep);
      continue;
    }
    p->stepFrom = body->getInterpolationWorldTransform();
    p->stepTo = body->getWorldTransform();
    p->stepTime = timeStep;
    p->velocityDue = true;
    // Bullet's own call would end this way too; the next step then measures movement from this
    // pose.
    body->getInterpolationWorldTransform() = body->getWorldTransform();
  }
}

// Last moment to supply put-off velocities: contacts, predictive contacts and constraints name the
// bodies whose velocity the solver reads. A kinematic body that touches nothing stays due and
// costs nothing.
void physics_detail::SteppedWorld::solveConstraints(btContactSolverInfo& info) {
  auto settle = [](const btCollisionObject* o) {
    if (o && o->isKinematicObject() && o->getInternalType() == btCollisionObject::CO_RIGID_BODY)
      if (auto* p = static_cast<Proxy*>(o->getUserPointer())) SettleVelocity(p);
  };
  btDispatcher* d = getDispatcher();
  for (int i = 0, n = d->getNumManifolds(); i < n; ++i) {
    const btPersistentManifold* m = d->getManifoldByIndexInternal(i);
    settle(m->getBody0());
    settle(m->getBody1());
  }
  for (int i = 0; i < m_predictiveManifolds.size(); ++i) {
    settle(m_predictiveManifolds[i]->getBody0());
    settle(m_predictiveManifolds[i]->getBody1());
  }
  for (int i = 0; i < m_constraints.size(); ++i) {
    settle(&m_constraints[i]->getRigidBodyA());
    settle(&m_constraints[i]->getRigidBodyB());
  }
  btDiscreteDynamicsWorld::solveConstraints(info);
}

// Bullet computes its boxes before it moves the bodies, so the boxes of moving dynamic bodies lag
// behind by one step until this runs.
void physics_detail::SteppedWorld::UpdateSteppedAabbs() {
  for (int i = 0; i < m_collisionObjects.size(); ++i) {
    btCollisionObject* o = m_collisionObjects[i];
    if (o->isActive() && !o->isStaticOrKinematicObject()) updateSingleAabb(o);
  }
}

void PhysicsWorld::Impl::SyncSingle(Proxy* p, bool updateAabb) {
  const Transform& t = *p->xf;
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  if (pos == p->lastPos && rot == p->lastRot) return;
  p->lastPos = pos;
  p->lastRot = rot;
  Vec3 spos;
  Quat srot;
  ShapePose(*p->collider, spos, srot);
  p->object->setWorldTransform(ToBt(spos, srot));
  // Without a body the object is just placed: equal poses leave no motion between them for Bullet
  // to see.
  if (!p->body) p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
  if (updateAabb || !p->body) dyn->updateSingleAabb(p->object.get());
}

void PhysicsWorld::Impl::PreStepBody(Proxy* p, float dt, bool stepping) {
  using A = physics_detail::Access;
  Rigidbody* b = p->body;
  btRigidBody* r = p->rigid();
  const Transform& t = b->transform();
  Vec3 pos = t.position();
  Quat rot = t.rotation();
  // Position and rotation are overridden separately, so a requested move can be combined with the
  // transform's own rotation.
  if (A::HasMovePosition(b)) pos = A::MovePosition(b);
  if (A::HasMoveRotation(b)) rot = A::MoveRotation(b);
  if (b->isKinematic()) {
    if (pos != p->lastPos || rot != p->lastRot) {
      r->setWorldTransform(p->ShapeFrame(ToBt(pos, rot)));
      // While stepping, the interpolation pose stays at the old place, because the gap between the
      // two poses is what the velocity is computed from. Outside a step the gap is closed.
      if (!stepping) {
        r->setInterpolationWorldTransform(r->getWorldTransform());
        dyn->updateSingleAabb(r);
      }
      // A requested move is not yet in the transform; PostStepBody writes it there and records the
      // pose then.
      if (!A::HasMovePosition(b) && !A::HasMoveRotation(b)) {
        p->lastPos = pos;
        p->lastRot = rot;
      }
    }
    return;
  }
  // Something other than the simulation moved a dynamic body. Both poses jump together, and a
  // sleeping body is woken so that it reacts to its new surroundings.
  if (pos != p->lastPos || rot != p->lastRot) {
    r->setWorldTransform(p->ShapeFrame(ToBt(pos, rot)));
    r->setInterpolationWorldTransform(r->getWorldTransform());
    r->activate(true);
    if (!stepping) dyn->updateSingleAabb(r);
    p->lastPos = pos;
    p->lastRot = rot;
    if (!stepping) {
      // A teleport outside the step: the object is there now.
      A::ClearMoves(b);
    }
  }
  if (!stepping) return;
  Vec3& f = A::Force(b);
  Vec3& tq = A::Torque(b);
  // Accumulated force is spent by one step and then zeroed. Waking comes first, since a sleeping
  // body would not respond.
  if (f != Vec3(0) || tq != Vec3(0)) {
    r->activate(true);
    r->applyCentralForce(ToBt(f));
    r->applyTorque(ToBt(tq));
    f = Vec3(0);
    tq = Vec3(0);
  }
  if (r->isActive()) {
    btVector3 v = r->getLinearVelocity();
    btVector3 w = r->getAngularVelocity();
    // The floor of 0 stops strong drag from reversing the motion: drag 2 at dt 0.02 keeps 0.96 of
    // the speed, while drag 60 would give -0.2 and stops it instead.
    if (b->drag() > 0) v *= std::max(0.0f, 1 - b->drag() * dt);
    if (b->angularDrag() > 0) w *= std::max(0.0f, 1 - b->angularDrag() * dt);
    ClampAngular(w, b->maxAngularVelocity());
    r->setLinearVelocity(v);
    r->setAngularVelocity(w);
  }
}

void PhysicsWorld::Impl::PostStepBody(Proxy* p) {
  using A = physics_detail::Access;
  Rigidbody* b = p->body;
  btRigidBody* r = p->rigid();
  Transform& t = b->transform();
  if (b->isKinematic()) {
    if (A::HasMovePosition(b) || A::HasMoveRotation(b)) {
      const btTransform wt = p->BodyFrame(r->getWorldTransform());
      t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
      // Read back from the transform, not copied from wt: the comparison before the next step is
      // exact, so any rounding in the transform would look like an outside move.
      p->lastPos = t.position();
      p->lastRot = t.rotation();
      A::ClearMoves(b);
    }
    return;
  }
  A::ClearMoves(b);
  // A sleeping body has not moved, so its transform is left untouched. Its requested moves were
  // still dropped above.
  if (!r->isActive()) return;
  btVector3 w = r->getAngularVelocity();
  float len = w.length();
  if (len > b->maxAngularVelocity()) {
    ClampAngular(w, b->maxAngularVelocity());
    r->setAngularVelocity(w);
  }
  const btTransform wt = p->BodyFrame(r->getWorldTransform());
  t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
  p->lastPos = t.position();
  p->lastRot = t.rotation();
}

void PhysicsWorld::Impl::CheckScales() {
  for (Proxy* p : proxies) {
    if (p->type == Proxy::Type::Single) {
      if (p->xf->lossyScale() != p->builtScale) MarkCollider(p->collider);
    } else {
      for (size_t i = 0; i < p->children.size(); ++i)
        if (p->children[i]->transform().lossyScale() != p->scales[i]) MarkCollider(p->children[i]);
    }
  }
}

// Keeps the compound in line with colliders on other objects that move relative to the body. Entry
// i of children, childPos and childRot must match child i of the compound.
void PhysicsWorld::Impl::MoveChildren(Proxy* p) {
  if (!p->compound) return;
  const Transform& bt = p->body->transform();
  Vec3 bpos;
  Quat brot, inv;
  bool have = false;
  auto* compound = static_cast<btCompoundShape*>(p->shape.get());
  bool moved = false;
  for (size_t i = 0; i < p->children.size(); ++i) {
    Collider* c = p->children[i];
    if (&c->object() == &p->body->object()) continue;
    if (!have) {
      bpos = bt.position();
      brot = bt.rotation();
      inv = glm::inverse(brot);
      have = true;
    }
    const Transform& ct = c->transform();
    Vec3 rp = inv * (ct.position() - bpos);
    Quat rr = inv * ct.rotation();
    // The absolute value treats q and -q as the same rotation. Stored poses change only when a
    // limit is passed, so slow drift adds up against them and is caught in the end.
    if (glm::length(rp - p->childPos[i]) < 1e-5f && std::abs(glm::dot(rr, p->childRot[i])) > 1 - 1e-6f) continue;
    p->childPos[i] = rp;
    p->childRot[i] = rr;
    Vec3 off = c->center() * ct.lossyScale();
    // The false delays the local box until all children are placed. With center (0,1,0), scale 2
    // and rp (3,0,0) unrotated, the child lands at (3,2,0).
    compound->updateChildTransform(static_cast<int>(i), ToBt(rp + rr * off, rr), false);
    moved = true;
  }
  if (moved) {
    compound->recalculateLocalAabb();
    p->object->activate(true);
  }
}

void PhysicsWorld::Impl::Sync(bool stepping, float dt) {
  fanId = 0;  // boxes move
  Flush();
  // CheckScales only marks colliders, hence the second Flush before any pose is synced.
  CheckScales();
  Flush();
  // Layers can change at any time; a changed layer refreshes the filter.
  for (Proxy* p : proxies) {
    if (p->type == Proxy::Type::Single) {
      if (Layers::Bit(p->owner->layer()) != p->group) RefreshFilter(p);
      SyncSingle(p, !stepping);
    } else {
      // A body's group is the union of its children's layers; one without children keeps its
      // filter.
      uint32_t g = 0;
      for (const Collider* c : p->children) g |= Layers::Bit(c->object().layer());
      if (g != p->group && !p->children.empty()) RefreshFilter(p);
      MoveChildren(p);
      PreStepBody(p, dt, stepping);
    }
  }
}

void PhysicsWorld::Impl::Step(float dt) {
  Sync(true, dt);
  // With zero substeps allowed, Bullet takes a single step of exactly dt and carries no leftover
  // time over.
  dyn->stepSimulation(dt, 0, dt);
  // Bodies first, so that followers land on their body's new pose.
  for (size_t i = 0; i < proxies.size(); ++i)
    if (proxies[i]->type == Proxy::Type::Body) PostStepBody(proxies[i]);
  for (size_t i = 0; i < proxies.size(); ++i) {
    Proxy* p = proxies[i];
    if (p->type == Proxy::Type::Single && p->body) SyncSingle(p, true);
  }
  // Queries between steps cull by these boxes.
  dyn->UpdateSteppedAabbs();
  Gather();
  Deliver();
}

void PhysicsWorld::Step(float dt) {
  impl_->Step(dt);
  ++stepCount_;
}

// Lets changed transforms reach Bullet without spending forces or applying drag, so dt is not
// used.
void PhysicsWorld::SyncTransforms() { impl_->Sync(false, 0); }

void PhysicsWorld::TeleportBody(Rigidbody* b) {
  if (Proxy* p = physics_detail::Access::ProxyOf(b)) {
    impl_->PreStepBody(p, 0, false);
    // The body's box may have moved, as in Sync.
    impl_->fanId = 0;
  }
}

}  // namespace engine
