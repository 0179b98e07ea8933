/*
 * Keeps a Bullet world matched to the enabled colliders and rigid bodies. Additions and most shape
 * changes only mark a component pending. Flush then settles colliders first, since each one looks
 * up its body and may mark it, and builds bodies from the finished child lists. A Proxy owns the
 * Bullet shape and object of one body or one separate collider, and is listed in proxies and by
 * layer in byLayer. Velocities of dynamic bodies are copied back to the Rigidbody before its
 * Bullet body goes, so rebuilds, Reset and removal keep the motion.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>
#include <cmath>
#include <new>

// The registry of colliders and bodies, and the Bullet objects built for them.

namespace engine {

using physics_detail::FromBt;
using physics_detail::PairState;
using physics_detail::Proxy;
using physics_detail::ToBt;

namespace {

// Bullet lets a body fall asleep after both its speeds have stayed below these limits for a while.
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

// Primitive shapes need positive sizes, so a mirrored scale of (-1, 2, 1) counts as (1, 2, 1).
// Meshes use the signed scale instead.
Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }
float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

// The mask is the union over the group's layers: if layer 3 collides with 0b0001 and layer 5 with
// 0b0100, a compound with children on both gets 0b0101. An empty group gets mask 0 and meets
// nothing.
uint32_t MaskForGroup(uint32_t group) {
  uint32_t m = 0;
  for (int l = 0; l < 32; ++l)
    if (group & (1u << l)) m |= Physics::GetLayerCollisionMask(l);
  return m;
}

}  // namespace

namespace {

bool HasBody(const Proxy* p) { return p->type == Proxy::Type::Body || p->body; }

// What the pair filter needs of a proxy, kept in its Bullet object's user index beside the
// user pointer: the broadphase asks for every pair of boxes that meet, thousands of times a
// step, and a walk to the proxy and its components for each costs cache misses.
enum FilterFlag : int {
  kFilterHasBody = 1,
  kFilterContacts = 2,       // makes contacts whatever its body does
  kFilterFollowsSolid = 4,   // a solid collider following its body: contacts while that body is dynamic
};

// A dynamic body gives 3, a kinematic body 1, a static trigger 2, a trigger on a body 3, a solid
// mesh on a body 5 and a static solid collider 0. The trigger test comes before the body test
// because a trigger makes contacts whatever its body does.
int FilterFlags(const Proxy* p) {
  int f = HasBody(p) ? kFilterHasBody : 0;
  if (p->type == Proxy::Type::Body) {
    if (!p->builtKinematic) f |= kFilterContacts;
  } else if (p->collider && p->collider->isTrigger()) {
    f |= kFilterContacts;
  } else if (p->body) {
    f |= kFilterFollowsSolid;
  }
  return f;
}

// A dynamic body or a trigger: the objects whose pairs are worth generating. A collider that
// follows its body as its own object (a trigger, a mesh) counts by its body's kind now.
bool MakesContacts(int flags, const Proxy* p) {
  // The body's kind is read live here, as the stored flags of a following collider do not change
  // with it. BodyChanged re-adds such colliders so that their pairs are asked for again.
  return (flags & kFilterContacts) || ((flags & kFilterFollowsSolid) && !p->body->isKinematic());
}

}  // namespace

bool physics_detail::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  auto g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup), m0 = static_cast<uint32_t>(p0->m_collisionFilterMask);
  auto g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup), m1 = static_cast<uint32_t>(p1->m_collisionFilterMask);
  // Both sides must accept the other's layers.
  if (!(g0 & m1) || !(g1 & m0)) return false;
  const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
  const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
  const auto* a = static_cast<const Proxy*>(o0->getUserPointer());
  const auto* b = static_cast<const Proxy*>(o1->getUserPointer());
  // An object without a Proxy is filtered by layers alone.
  if (!a || !b) return true;
  const int fa = o0->getUserIndex(), fb = o1->getUserIndex();
  // Without a body on either side a pair reports nothing, not even to a trigger, so it is not
  // worth keeping: lying pickups, zones and walkers moved by code overlap by the thousand.
  if (!((fa | fb) & kFilterHasBody)) return false;
  // Parts of one body, such as its compound and a trigger that follows it, never pair up. The
  // flags are tested first so the proxies are read only when both sides have a body.
  if ((fa & fb & kFilterHasBody) && a->body == b->body) return false;
  // Bodies moved by code (kinematic) and the static world push nothing and feel nothing from
  // each other, so such pairs make no contacts and no collision events: a crowd of walkers
  // shoulder to shoulder costs nothing. A trigger still hears everything that enters it.
  if (!MakesContacts(fa, a) && !MakesContacts(fb, b)) return false;
  return true;
}

// ---- the Bullet world -------------------------------------------------------------------

namespace {

// A body pressed onto a mesh also touches the triangles beside the one it rests on, and their
// shared edges give contact normals that lean sideways: on a flat floor of thin triangles a
// body sliding along is kicked sideways at every step. Contacts near an edge between
// triangles that meet flat take the surface's normal instead. Bullet puts the mesh second in its pairs.
bool StraightenMeshContact(btManifoldPoint& cp, const btCollisionObjectWrapper* other, int, int,
                           const btCollisionObjectWrapper* mesh, int meshPart, int meshTriangle) {
  // During the narrow phase Bullet wraps the current mesh triangle in a triangle shape. The edge
  // adjustment works only on those, so other shapes keep their contact.
  if (mesh->getCollisionShape()->getShapeType() != TRIANGLE_SHAPE_PROXYTYPE) return true;
  // A contact that has the triangle's normal already is left as it is: moving it again at
  // every step keeps a body resting there from settling.
  btVector3 n;
  static_cast<const btTriangleShape*>(mesh->getCollisionShape())->calcNormal(n);
  // The absolute value accepts either face of the triangle, and 0.9999 is the cosine of about 0.8
  // degrees.
  if (std::fabs((mesh->getWorldTransform().getBasis() * n).dot(cp.m_normalWorldOnB)) > 0.9999f) return true;
  btAdjustInternalEdgeContacts(cp, mesh, other, meshPart, meshTriangle);
  return true;
}

}  // namespace

PhysicsWorld::Impl::Impl(World& w) : world(w) {
  // This callback is a Bullet global shared by all worlds. Bullet calls it only for objects
  // flagged CF_CUSTOM_MATERIAL_CALLBACK, which CreateSingle sets on meshes with edge data.
  gContactAddedCallback = StraightenMeshContact;
  CreateWorld();
}

// Components may outlive this world, so their world pointers are cleared; Collider::Rebuild and
// OnDisable then do nothing. Proxies go before the Bullet world because their objects must be
// removed from it.
PhysicsWorld::Impl::~Impl() {
  for (Collider* c : colliders) {
    DetachCollider(c);
    physics_detail::Access::SetWorld(c, nullptr);
  }
  for (Rigidbody* b : bodies) physics_detail::Access::SetWorld(b, nullptr);
  DestroyAllProxies();
  DestroyWorld();
}

void PhysicsWorld::Impl::CreateWorld() {
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dyn = std::make_unique<physics_detail::SteppedWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dyn->setGravity(ToBt(gravity));
  // Bullet now refreshes the boxes of active objects only. A sleeping or static object whose shape
  // or pose changes needs updateSingleAabb, as in MeshMoved.
  dyn->setForceUpdateAllAabbs(false);
  // Sorts the overlapping pairs, so the order in which they are handled is repeatable.
  dyn->getDispatchInfo().m_deterministicOverlappingPairs = true;
  dyn->getPairCache()->setOverlapFilterCallback(&filter);
  matrixVersion = Physics::layerMatrixVersion();
}

void PhysicsWorld::Impl::DestroyWorld() {
  // Goes in reverse order of creation, since dyn holds raw pointers to the others and the
  // dispatcher one to config.
  dyn.reset();
  solver.reset();
  broadphase.reset();
  dispatcher.reset();
  config.reset();
}

void PhysicsWorld::Impl::DestroyAllProxies() {
  // Pointers from components to these proxies are left alone, so Reset clears them beforehand.
  for (Proxy* p : proxies) {
    if (p->object) dyn->removeCollisionObject(p->object.get());
    delete p;
  }
  proxies.clear();
  for (auto& v : byLayer) v.clear();
  fanId = 0;
}

// ---- registration ----------------------------------------------------------------------

void PhysicsWorld::Impl::MarkCollider(Collider* c) {
  // The flag keeps a collider in the queue once, so several setter calls before a flush cost one
  // rebuild.
  if (physics_detail::Access::Pending(c)) return;
  physics_detail::Access::SetPending(c, true);
  pendingColliders.push_back(c);
}

void PhysicsWorld::Impl::MarkBody(Rigidbody* b) {
  if (!b || physics_detail::Access::Pending(b)) return;
  physics_detail::Access::SetPending(b, true);
  pendingBodies.push_back(b);
}

PhysicsWorld::Impl::Proxy* PhysicsWorld::Impl::NewProxy() {
  if (spareProxies.empty()) return new Proxy;
  Proxy* p = spareProxies.back().release();
  spareProxies.pop_back();
  return p;
}

void PhysicsWorld::Impl::RecycleProxy(Proxy* p) {
  constexpr size_t kSpares = 256;
  if (spareProxies.size() >= kSpares) {
    delete p;
    return;
  }
  // The lists are moved out so that their capacity survives the destructor, which frees the shape
  // and the Bullet object. The caller must already have removed that object from dyn.
  std::vector<Collider*> children = std::move(p->children);
  std::vector<Vec3> scales = std::move(p->scales), childPos = std::move(p->childPos);
  std::vector<Quat> childRot = std::move(p->childRot);
  std::vector<int> corners = std::move(p->meshCorners);
  // Taken apart as a deleted one is, then new again but for the room of its lists.
  p->~Proxy();
  new (p) Proxy;
  children.clear();
  scales.clear();
  childPos.clear();
  childRot.clear();
  corners.clear();
  p->children = std::move(children);
  p->scales = std::move(scales);
  p->childPos = std::move(childPos);
  p->childRot = std::move(childRot);
  p->meshCorners = std::move(corners);
  spareProxies.emplace_back(p);
}

void PhysicsWorld::Impl::DestroyProxy(Proxy* p) {
  if (!p) return;
  if (p->object) dyn->removeCollisionObject(p->object.get());
  SetGroup(p, 0);
  // The last proxy fills the gap, which avoids shifting the list: removing A from [A, B, C] leaves
  // [C, B] with C's index set to 0. This relies on the index that AddObject recorded.
  size_t i = p->index;
  proxies[i] = proxies.back();
  proxies[i]->index = i;
  proxies.pop_back();
  RecycleProxy(p);
}

// A trigger or mesh has its own proxy, which goes at once. A solid primitive is part of its body's
// shape instead, so it leaves the child list and the body is marked for a rebuild.
void PhysicsWorld::Impl::DetachCollider(Collider* c) {
  using A = physics_detail::Access;
  if (Proxy* p = A::ProxyOf(c)) {
    DestroyProxy(p);
    A::SetProxy(c, nullptr);
  }
  if (Rigidbody* b = A::BodyOf(c)) {
    auto& v = A::Children(b);
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) {
      v.erase(it);
      MarkBody(b);
    }
    A::SetBody(c, nullptr);
  }
}

// Walks from the collider's object up through its parents, so the nearest body wins. A Rigidbody
// that is not registered in a world is passed over.
Rigidbody* PhysicsWorld::Impl::FindBody(Collider* c) {
  for (Transform* t = &c->transform(); t; t = t->parent()) {
    for (auto& comp : t->object().components()) {
      if (comp->destroyed()) continue;
      if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && physics_detail::Access::WorldOf(r)) return r;
    }
  }
  return nullptr;
}

void PhysicsWorld::Impl::ForgetPairs(Collider* c) {
  // Pairs in which either handle no longer resolves are dropped along with those of c. They are
  // erased without any exit callback from here.
  auto gone = [c](const PairState& p) { return p.a.Get() == c || p.b.Get() == c || !p.a || !p.b; };
  pairs.erase(std::remove_if(pairs.begin(), pairs.end(), gone), pairs.end());
}

void PhysicsWorld::Impl::Flush() {
  using A = physics_detail::Access;
  if (matrixVersion != Physics::layerMatrixVersion()) {
    matrixVersion = Physics::layerMatrixVersion();
    // Pairs already kept by the broadphase are not filtered again by themselves, so each proxy is
    // re-added under the new matrix.
    for (Proxy* p : proxies) RefreshFilter(p);
  }
  // Settling a collider can mark bodies, so the loop runs until both queues are empty.
  while (!pendingColliders.empty() || !pendingBodies.empty()) {
    std::vector<Collider*> cs;
    // The queue is swapped out first, so marks made while resolving go to a new list and do not
    // disturb this iteration.
    cs.swap(pendingColliders);
    for (Collider* c : cs) {
      if (!A::Pending(c)) continue;
      A::SetPending(c, false);
      ResolveCollider(c);
    }
    // The lists' room goes back to them: colliders are switched on and off every frame.
    cs.clear();
    if (pendingColliders.empty()) pendingColliders.swap(cs);
    std::vector<Rigidbody*> bs;
    bs.swap(pendingBodies);
    for (Rigidbody* b : bs) {
      if (!A::Pending(b)) continue;
      A::SetPending(b, false);
      BuildBody(b);
    }
    bs.clear();
    if (pendingBodies.empty()) pendingBodies.swap(bs);
  }
}

void PhysicsWorld::Impl::ResolveCollider(Collider* c) {
  using A = physics_detail::Access;
  DetachCollider(c);
  Rigidbody* rb = FindBody(c);
  // Solid boxes, spheres and capsules become part of the body's shape. Triggers and meshes keep
  // their own Bullet object and only follow the body.
  if (rb && !c->isTrigger() && c->shape() != Collider::Shape::Mesh) {
    auto& v = A::Children(rb);
    // Children stay sorted by instanceId, so the built shape does not depend on the order in which
    // they were enabled: adding 7 to 4 and 9 gives 4, 7, 9.
    auto at = std::lower_bound(v.begin(), v.end(), c,
                               [](Collider* x, Collider* y) { return x->instanceId() < y->instanceId(); });
    v.insert(at, c);
    A::SetBody(c, rb);
    MarkBody(rb);
    return;
  }
  A::SetBody(c, rb);
  A::SetProxy(c, CreateSingle(c, rb));
}

// ---- Bullet objects for colliders and bodies --------------------------------------------

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakePrimitive(const Collider& c, const Vec3& scale) {
  switch (c.shape()) {
    case Collider::Shape::Box: {
      Vec3 half = static_cast<const BoxCollider&>(c).size() * scale * 0.5f;
      // Keeps a flat box from getting a zero half size.
      half = glm::max(half, Vec3(1e-4f));
      auto s = std::make_unique<btBoxShape>(ToBt(half));
      float minHalf = std::min(half.x, std::min(half.y, half.z));
      // The margin shrinks with thin boxes: a smallest half size of 0.1 gives 0.01, while 0.5
      // would give 0.05 and is held at 0.04.
      s->setMargin(std::min(0.04f, minHalf * 0.1f));
      return s;
    }
    case Collider::Shape::Sphere: {
      // A Bullet sphere cannot be stretched, so the largest axis scale is used: radius 0.5 at
      // scale (1, 2, 3) becomes 1.5.
      float r = std::max(1e-4f, static_cast<const SphereCollider&>(c).radius() * MaxOf(scale));
      return std::make_unique<btSphereShape>(r);
    }
    case Collider::Shape::Capsule: {
      auto& cap = static_cast<const CapsuleCollider&>(c);
      int axis = std::clamp(cap.direction(), 0, 2);
      float along = scale[axis];
      float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      float r = std::max(1e-4f, cap.radius() * across);
      // Bullet wants the length between the cap centres, not the full height. Radius 0.5 and
      // height 2 along Y at scale (1, 2, 1) give r = 0.5 and h = 4 - 1 = 3. If the caps use up the
      // height, h is 0 and the shape is a sphere.
      float h = std::max(0.0f, cap.height() * along - 2 * r);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case Collider::Shape::Mesh: break;
  }
  return nullptr;
}

void PhysicsWorld::Impl::ShapePose(const Collider& c, Vec3& pos, Quat& rot) {
  const Transform& t = c.transform();
  rot = t.rotation();
  // CreateSingle has already put a mesh's centre into its vertices, so adding it here would shift
  // the mesh twice.
  Vec3 off = c.shape() == Collider::Shape::Mesh ? Vec3(0) : c.center() * t.lossyScale();
  pos = t.position() + rot * off;
}

void PhysicsWorld::Impl::RefreshFilter(Proxy* p) {
  if (!p->object) return;
  uint32_t group = 0;
  if (p->type == Proxy::Type::Single) {
    group = Layers::Bit(p->collider->layer());
  } else {
    for (Collider* c : p->children) group |= Layers::Bit(c->layer());
  }
  SetGroup(p, group);
  // Re-adding lets the broadphase find the pairs the new filter allows (and drop the rest).
  int state = p->object->getActivationState();
  int g = static_cast<int>(group), m = static_cast<int>(MaskForGroup(group));
  if (p->type == Proxy::Type::Body) {
    dyn->removeRigidBody(p->rigid());
    dyn->addRigidBody(p->rigid(), g, m);
    // Adding a body to dyn can hand it the world's gravity, so its own settings are applied again.
    ApplyProperties(p);
  } else {
    dyn->removeCollisionObject(p->object.get());
    dyn->addCollisionObject(p->object.get(), g, m);
  }
  // The state is forced because setActivationState does not leave DISABLE_DEACTIVATION, and so
  // that a filter change does not wake a sleeper.
  p->object->forceActivationState(state);
}

void PhysicsWorld::Impl::SetGroup(Proxy* p, uint32_t group) {
  fanId = 0;  // a proxy joins, leaves or changes its layers
  // Each pass takes the lowest set bit and clears it. Going from group 0b0110 to 0b1100 removes
  // the proxy from layer 1, adds it to layer 3 and leaves layer 2 untouched.
  for (uint32_t bits = p->group & ~group; bits; bits &= bits - 1) {
    auto& v = byLayer[static_cast<size_t>(__builtin_ctz(bits))];
    auto it = std::find(v.begin(), v.end(), p);
    if (it != v.end()) {
      *it = v.back();
      v.pop_back();
    }
  }
  for (uint32_t bits = group & ~p->group; bits; bits &= bits - 1) byLayer[static_cast<size_t>(__builtin_ctz(bits))].push_back(p);
  p->group = group;
}

void PhysicsWorld::Impl::AddObject(Proxy* p, uint32_t group, bool rigid) {
  SetGroup(p, group);
  // Set before it joins the broadphase, which filters its first pairs at once.
  p->object->setUserIndex(FilterFlags(p));
  int g = static_cast<int>(group), m = static_cast<int>(MaskForGroup(group));
  if (rigid) dyn->addRigidBody(p->rigid(), g, m);
  else dyn->addCollisionObject(p->object.get(), g, m);
  // DestroyProxy uses this index to find the proxy without a search.
  p->index = proxies.size();
  proxies.push_back(p);
}

Proxy* PhysicsWorld::Impl::CreateSingle(Collider* c, Rigidbody* follow) {
  Proxy* p = NewProxy();
  p->type = Proxy::Type::Single;
  p->collider = c;
  p->body = follow;
  Vec3 scale = AbsScale(c->transform());
  if (c->shape() == Collider::Shape::Mesh) {
    auto& mc = static_cast<const MeshCollider&>(*c);
    auto& vs = mc.vertices();
    auto& ts = mc.triangles();
    Vec3 s = c->transform().lossyScale();
    auto mesh = std::make_unique<btTriangleMesh>();
    int n = 0;
    for (size_t i = 0; i + 2 < ts.size(); i += 3) {
      int i0 = ts[i], i1 = ts[i + 1], i2 = ts[i + 2];
      auto ok = [&](int k) { return k >= 0 && static_cast<size_t>(k) < vs.size(); };
      if (!ok(i0) || !ok(i1) || !ok(i2)) continue;
      // Centre and signed scale are baked into the vertices, so the object's transform carries
      // only position and rotation. MeshMoved must write them by the same formula.
      mesh->addTriangle(ToBt((vs[i0] + c->center()) * s), ToBt((vs[i1] + c->center()) * s),
                        ToBt((vs[i2] + c->center()) * s));
      // Bullet keeps three vertices per triangle, in order: remember whose they are.
      p->meshCorners.insert(p->meshCorners.end(), {i0, i1, i2});
      ++n;
    }
    if (n == 0) {
      // An empty mesh stays registered so that SetMesh can fill it later.
      p->shape = std::make_unique<btEmptyShape>();
    } else {
      p->shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
      // The shape keeps a raw pointer to the mesh data, so the proxy has to own the mesh as long
      // as the shape.
      p->mesh = std::move(mesh);
      // Made with the mesh: vertices moved in place within its plane (a floor's widening hole)
      // keep how its triangles meet.
      p->edges = std::make_unique<btTriangleInfoMap>();
      btGenerateInternalEdgeInfo(static_cast<btBvhTriangleMeshShape*>(p->shape.get()), p->edges.get());
    }
  } else {
    p->shape = MakePrimitive(*c, scale);
  }
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(p->shape.get());
  int flags = obj->getCollisionFlags();
  // A trigger still produces contacts for detection, but the solver does not push on them.
  if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (p->edges) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (follow) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
  }
  obj->setCollisionFlags(flags);
  Vec3 pos;
  Quat rot;
  ShapePose(*c, pos, rot);
  obj->setWorldTransform(ToBt(pos, rot));
  obj->setInterpolationWorldTransform(obj->getWorldTransform());
  obj->setUserPointer(p);
  obj->setFriction(0.6f);
  obj->setRestitution(0.0f);
  p->object = std::move(obj);
  p->scales.push_back(c->transform().lossyScale());
  p->owner = &c->object();
  p->xf = &c->transform();
  p->builtScale = p->scales.back();
  p->lastPos = c->transform().position();
  p->lastRot = c->transform().rotation();
  AddObject(p, Layers::Bit(c->layer()), false);
  // A follower is kept active so that Bullet goes on refreshing its box as it moves, while a
  // static object sleeps and costs nothing until touched.
  p->object->forceActivationState(follow ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  return p;
}

void PhysicsWorld::Impl::BuildBody(Rigidbody* b) {
  using A = physics_detail::Access;
  Proxy* old = A::ProxyOf(b);
  bool wasSleeping = false;
  if (old) {
    btRigidBody* r = old->rigid();
    // Live velocities are read back only if the body was dynamic and stays so. After a change of
    // kind the values stored on the Rigidbody count.
    if (!old->builtKinematic && !b->isKinematic()) {
      A::Velocity(b) = FromBt(r->getLinearVelocity());
      A::AngularVelocity(b) = FromBt(r->getAngularVelocity());
    }
    // Remembered so that a rebuild does not wake a resting body.
    wasSleeping = r->getActivationState() == ISLAND_SLEEPING;
    DestroyProxy(old);
    A::SetProxy(b, nullptr);
  }
  Proxy* p = NewProxy();
  p->type = Proxy::Type::Body;
  p->body = b;
  const Transform& bt = b->transform();
  Vec3 bpos = bt.position();
  Quat brot = bt.rotation();
  Quat inv = glm::inverse(brot);
  p->children = A::Children(b);
  uint32_t group = 0;
  if (p->children.empty()) {
    // A body without colliders touches nothing, since its group stays 0, but it can still move and
    // fall.
    p->shape = std::make_unique<btEmptyShape>();
  } else if (p->children.size() == 1 && &p->children[0]->object() == &b->object()) {
    // On the body's own object the collider cannot move against it: no compound needed.
    Collider* c = p->children[0];
    p->shape = MakePrimitive(*c, AbsScale(c->transform()));
    const Vec3 off = c->center() * c->transform().lossyScale();
    p->offset = off != Vec3(0);
    if (p->offset) p->shapeOffset = btTransform(btQuaternion::getIdentity(), ToBt(off));
    p->childPos.push_back(Vec3(0));
    p->childRot.push_back(Quat(1, 0, 0, 0));
    p->scales.push_back(c->transform().lossyScale());
    group = Layers::Bit(c->layer());
  } else {
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p->children.size()));
    for (Collider* c : p->children) {
      auto child = MakePrimitive(*c, AbsScale(c->transform()));
      Vec3 cpos;
      Quat crot;
      ShapePose(*c, cpos, crot);
      compound->addChildShape(ToBt(inv * (cpos - bpos), inv * crot), child.get());
      p->childShapes.push_back(std::move(child));
      // This is the child object's own pose relative to the body, without the collider's centre,
      // unlike the shape's pose above. With the body at x = 10, the child at x = 12, centre x = 1
      // and no rotation or scale, the shape sits at 3 and childPos is 2.
      p->childPos.push_back(inv * (c->transform().position() - bpos));
      p->childRot.push_back(inv * c->transform().rotation());
      p->scales.push_back(c->transform().lossyScale());
      group |= Layers::Bit(c->layer());
    }
    p->shape = std::move(compound);
    p->compound = true;
  }
  bool kinematic = b->isKinematic();
  // Bullet reads mass 0 as immovable, so a dynamic body gets at least 1e-4.
  float mass = kinematic ? 0.0f : std::max(1e-4f, b->mass());
  btVector3 inertia(0, 0, 0);
  if (!kinematic) {
    // An empty shape has no inertia to offer, so a sphere of radius 0.5 supplies it and the body
    // can still turn: mass 2 gives 0.4 * 2 * 0.25 = 0.2 per axis.
    if (p->children.empty()) btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
    else p->shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p->shape.get(), inertia);
  info.m_startWorldTransform = p->ShapeFrame(ToBt(bpos, brot));
  info.m_friction = 0.6f;
  info.m_restitution = 0.0f;
  info.m_linearSleepingThreshold = kSleepLinear;
  info.m_angularSleepingThreshold = kSleepAngular;
  auto body = std::make_unique<btRigidBody>(info);
  body->setUserPointer(p);
  int flags = body->getCollisionFlags();
  if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  if (p->children.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  p->object = std::move(body);
  // Must be set before AddObject, because FilterFlags reads it there.
  p->builtKinematic = kinematic;
  p->builtMass = mass;
  p->lastPos = bpos;
  p->lastRot = brot;
  AddObject(p, group, true);
  A::SetProxy(b, p);
  // Runs after the body has joined dyn, which may have given it the world's gravity.
  ApplyProperties(p);
  btRigidBody* r = p->rigid();
  if (kinematic) {
    r->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    r->setLinearVelocity(ToBt(A::Velocity(b)));
    r->setAngularVelocity(ToBt(A::AngularVelocity(b)));
    // The state comes last, once the velocities are set. A sleep request made before the body was
    // built overrides it and is used up.
    r->forceActivationState(wasSleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
    if (A::SleepRequested(b)) {
      r->forceActivationState(ISLAND_SLEEPING);
      A::SleepRequested(b) = false;
    }
  }
}

void PhysicsWorld::Impl::ApplyProperties(Proxy* p) {
  Rigidbody* b = p->body;
  btRigidBody* r = p->rigid();
  if (b->useGravity() && !b->isKinematic()) {
    // The flag stops Bullet from overwriting this body's gravity when the world's gravity is set
    // or the body is re-added.
    r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    r->setGravity(ToBt(gravity));
  } else {
    r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r->setGravity(btVector3(0, 0, 0));
  }
  uint32_t k = b->constraints();
  // A factor of 0 cancels the solver's changes along that world axis, which freezes it.
  r->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
  r->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
  r->setDamping(0, 0);
}

// ---- PhysicsWorld ------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
  world.Subscribe(Phase::Physics, this);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  World* w = World::Current();
  return w ? &w->Service<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhase(Phase phase, float dt) {
  // A step of zero length, as in a paused frame, is skipped.
  if (phase == Phase::Physics && dt > 0) Step(dt);
}

void PhysicsWorld::OnBeforeSingleLoad() { Reset(); }

// Rebuilds the whole Bullet world while keeping the registered components, the gravity and the
// velocities of dynamic bodies. Proxy pointers are read and cleared before the proxies are
// deleted, and everything is then marked pending for the next flush.
void PhysicsWorld::Reset() {
  using A = physics_detail::Access;
  Impl& m = *impl_;
  for (Collider* c : m.colliders) {
    A::SetProxy(c, nullptr);
    A::SetBody(c, nullptr);
    A::SetPending(c, false);
  }
  for (Rigidbody* b : m.bodies) {
    if (Proxy* p = A::ProxyOf(b); p && !p->builtKinematic) {
      A::Velocity(b) = FromBt(p->rigid()->getLinearVelocity());
      A::AngularVelocity(b) = FromBt(p->rigid()->getAngularVelocity());
    }
    A::SetProxy(b, nullptr);
    A::Children(b).clear();
    A::SetPending(b, false);
  }
  m.DestroyAllProxies();
  m.DestroyWorld();
  m.CreateWorld();
  m.pairs.clear();
  m.pendingColliders.clear();
  m.pendingBodies.clear();
  auto byId = [](const Object* a, const Object* b) { return a->instanceId() < b->instanceId(); };
  // Sorting by instanceId makes the rebuilt world independent of the order in which components
  // were registered.
  std::sort(m.bodies.begin(), m.bodies.end(), byId);
  std::sort(m.colliders.begin(), m.colliders.end(), byId);
  for (Rigidbody* b : m.bodies) m.MarkBody(b);
  for (Collider* c : m.colliders) m.MarkCollider(c);
  stepCount_ = 0;
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

void PhysicsWorld::SetGravity(const Vec3& g) {
  impl_->gravity = g;
  impl_->dyn->setGravity(ToBt(g));
  // Bullet's own setGravity passes over sleeping bodies, so each body gets the value here as well.
  for (Proxy* p : impl_->proxies)
    if (p->type == Proxy::Type::Body) impl_->ApplyProperties(p);
}

void PhysicsWorld::AddCollider(Collider* c) {
  using A = physics_detail::Access;
  A::SetWorld(c, this);
  impl_->colliders.push_back(c);
  impl_->MarkCollider(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  using A = physics_detail::Access;
  Impl& m = *impl_;
  // Detaching may queue the body for a rebuild without this shape. The rest clears the collider
  // from the registry, the queue and the remembered pairs.
  m.DetachCollider(c);
  A::SetPending(c, false);
  A::SetWorld(c, nullptr);
  m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), c), m.colliders.end());
  m.pendingColliders.erase(std::remove(m.pendingColliders.begin(), m.pendingColliders.end(), c), m.pendingColliders.end());
  m.ForgetPairs(c);
}

void PhysicsWorld::ColliderChanged(Collider* c) { impl_->MarkCollider(c); }

void PhysicsWorld::MeshMoved(Collider* c) {
  using A = physics_detail::Access;
  Proxy* p = A::ProxyOf(c);
  // Moving in place needs a built triangle mesh and no waiting rebuild. Otherwise the collider is
  // queued and built from its new vertices.
  if (!p || A::Pending(c) || p->type != Proxy::Type::Single || !p->mesh || p->meshCorners.empty() ||
      c->shape() != Collider::Shape::Mesh) {
    impl_->MarkCollider(c);
    return;
  }
  const std::vector<Vec3>& vs = static_cast<const MeshCollider&>(*c).vertices();
  // The scale of the last build is used, so the vertices stay consistent with how the mesh was
  // made.
  const Vec3 s = p->scales.empty() ? c->transform().lossyScale() : p->scales[0];
  unsigned char* base = nullptr;
  unsigned char* indices = nullptr;
  int count = 0, stride = 0, indexStride = 0, faces = 0;
  PHY_ScalarType type = PHY_FLOAT, indexType = PHY_INTEGER;
  p->mesh->getLockedVertexIndexBase(&base, count, type, stride, &indices, indexStride, faces, indexType, 0);
  // The direct writes below assume float vertices, three for each triangle kept. Any other layout
  // falls back to a rebuild.
  if (type != PHY_FLOAT || static_cast<size_t>(count) != p->meshCorners.size()) {
    p->mesh->unLockVertexBase(0);
    impl_->MarkCollider(c);
    return;
  }
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (int v = 0; v < count; ++v) {
    const int k = p->meshCorners[static_cast<size_t>(v)];
    if (k < 0 || static_cast<size_t>(k) >= vs.size()) continue;
    const btVector3 at = ToBt((vs[static_cast<size_t>(k)] + c->center()) * s);
    float* f = reinterpret_cast<float*>(base + static_cast<ptrdiff_t>(v) * stride);
    f[0] = at.x();
    f[1] = at.y();
    f[2] = at.z();
    lo.setMin(at);
    hi.setMax(at);
  }
  p->mesh->unLockVertexBase(0);
  // Where the mesh was and where it is now: what rested on either must look again.
  btVector3 meshLo, meshHi, nowLo, nowHi;
  // The old box must be read before the refit replaces it.
  p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), meshLo, meshHi);
  static_cast<btBvhTriangleMeshShape*>(p->shape.get())->refitTree(lo, hi);
  p->object->getCollisionShape()->getAabb(p->object->getWorldTransform(), nowLo, nowHi);
  meshLo.setMin(nowLo);
  meshHi.setMax(nowHi);
  // The static object is not refreshed by the step, so its broadphase box is updated by hand.
  impl_->dyn->updateSingleAabb(p->object.get());
  impl_->fanId = 0;
  // Bodies asleep on the old surface would hang over a new opening.
  for (Proxy* q : impl_->proxies) {
    if (q->type != Proxy::Type::Body || q->builtKinematic || !q->object || q->object->isActive()) continue;
    btVector3 bodyLo, bodyHi;
    q->object->getCollisionShape()->getAabb(q->object->getWorldTransform(), bodyLo, bodyHi);
    if (TestAabbAgainstAabb2(meshLo, meshHi, bodyLo, bodyHi)) q->object->activate(true);
  }
}

void PhysicsWorld::AddBody(Rigidbody* b) {
  using A = physics_detail::Access;
  A::SetWorld(b, this);
  impl_->bodies.push_back(b);
  impl_->MarkBody(b);
  // Colliders below it may now belong to it instead of an outer body or the static world.
  std::vector<Collider*> below;
  // The search includes the children, and FindBody decides for each collider again, so one with a
  // nearer body keeps that body.
  b->object().GetComponentsInChildren<Collider>(below);
  for (Collider* c : below)
    if (A::WorldOf(c) == this) impl_->MarkCollider(c);
}

void PhysicsWorld::RemoveBody(Rigidbody* b) {
  using A = physics_detail::Access;
  Impl& m = *impl_;
  if (Proxy* p = A::ProxyOf(b)) {
    if (!p->builtKinematic) {
      A::Velocity(b) = FromBt(p->rigid()->getLinearVelocity());
      A::AngularVelocity(b) = FromBt(p->rigid()->getAngularVelocity());
    }
    m.DestroyProxy(p);
    A::SetProxy(b, nullptr);
  }
  // Former colliders are queued to find an outer body or become static. Detaching can mark b
  // pending again, so its flag and queue entry are cleared only after this loop. Its world pointer
  // is cleared too, which makes FindBody pass it over.
  for (Collider* c : m.colliders)
    if (A::BodyOf(c) == b) {
      m.DetachCollider(c);
      m.MarkCollider(c);
    }
  A::Children(b).clear();
  A::SetPending(b, false);
  A::SetWorld(b, nullptr);
  m.bodies.erase(std::remove(m.bodies.begin(), m.bodies.end(), b), m.bodies.end());
  m.pendingBodies.erase(std::remove(m.pendingBodies.begin(), m.pendingBodies.end(), b), m.pendingBodies.end());
}

void PhysicsWorld::BodyChanged(Rigidbody* b) {
  using A = physics_detail::Access;
  Proxy* p = A::ProxyOf(b);
  // A body not built yet needs nothing here, as BuildBody reads the current properties.
  if (!p) return;
  // The mass is clamped as in BuildBody, so a mass of 0 matches the built 1e-4 and does not cause
  // a rebuild on every call.
  if (p->builtKinematic != b->isKinematic() || (!b->isKinematic() && p->builtMass != std::max(1e-4f, b->mass()))) {
    // Colliders that follow it as objects of their own make contacts by its kind: let the
    // broadphase decide their pairs again.
    if (p->builtKinematic != b->isKinematic())
      for (Proxy* q : impl_->proxies)
        if (q->type == Proxy::Type::Single && q->body == b) impl_->RefreshFilter(q);
    impl_->MarkBody(b);
    return;
  }
  // Gravity use and constraints can change on the live body without a rebuild.
  impl_->ApplyProperties(p);
}

}  // namespace engine
