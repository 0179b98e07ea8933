#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::FromBt;
using physics_detail::Proxy;
using physics_detail::ToBt;

namespace {

constexpr float kMaxQueryDistance = 1.0e5f;
// A pair that already touches keeps touching while Bullet keeps its manifold points (within
// its 2 cm breaking threshold); a new one needs a real overlap. This keeps resting contacts
// from flickering between enter and exit.
constexpr float kBreakingThreshold = 0.02f;
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

Vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }
float MaxOf(const Vec3& v) { return std::max(v.x, std::max(v.y, v.z)); }

bool HitsTriggers(QueryTriggers t) {
  return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && Physics::queriesHitTriggers());
}

uint32_t MaskForGroup(uint32_t group) {
  uint32_t m = 0;
  for (int l = 0; l < 32; ++l)
    if (group & (1u << l)) m |= Physics::GetLayerCollisionMask(l);
  return m;
}

// Colliders of one body never touch each other, and the layer matrix decides the rest.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    auto g0 = static_cast<uint32_t>(p0->m_collisionFilterGroup), m0 = static_cast<uint32_t>(p0->m_collisionFilterMask);
    auto g1 = static_cast<uint32_t>(p1->m_collisionFilterGroup), m1 = static_cast<uint32_t>(p1->m_collisionFilterMask);
    if (!(g0 & m1) || !(g1 & m0)) return false;
    auto* a = static_cast<Proxy*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<Proxy*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (a && b && a->body && a->body == b->body) return false;
    return true;
  }
};

struct Touch {
  Collider* a;
  Collider* b;
  uint64_t ida, idb;
  float minDist;
  float impulse;
  Vec3 point;
  Vec3 normal;  // towards a
  int count;
};

struct PairState {
  uint64_t ida, idb;
  Ref<Collider> a, b;
  bool trigger;
};

enum class EventKind { TriggerExit, TriggerEnter, TriggerStay, CollisionEnter };

struct Event {
  EventKind kind;
  Ref<Collider> a, b;
  Touch touch;
};

bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; }


// ---- analytic ray tests (t along a unit direction; no hit when the ray starts inside) ----

bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t, Vec3& n) {
  Vec3 oc = o - c;
  float b = glm::dot(oc, d);
  float cc = glm::dot(oc, oc) - r * r;
  if (cc <= 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  float tt = -b - std::sqrt(disc);
  if (tt < 0 || tt > maxT) return false;
  t = tt;
  n = (oc + d * tt) / r;
  return true;
}

bool RayBox(const Vec3& o, const Vec3& d, const Vec3& c, const Quat& rot, const Vec3& half, float maxT, float& t,
            Vec3& n) {
  Quat inv = glm::inverse(rot);
  Vec3 lo = inv * (o - c), ld = inv * d;
  if (std::abs(lo.x) <= half.x && std::abs(lo.y) <= half.y && std::abs(lo.z) <= half.z) return false;
  float tmin = -kInfinity, tmax = kInfinity;
  int axis = -1;
  float sign = 1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(ld[i]) < 1e-12f) {
      if (std::abs(lo[i]) > half[i]) return false;
      continue;
    }
    float inv_d = 1.0f / ld[i];
    float t1 = (-half[i] - lo[i]) * inv_d, t2 = (half[i] - lo[i]) * inv_d;
    float s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0 || tmin < 0 || tmin > maxT) return false;
  Vec3 ln(0);
  ln[axis] = sign;
  t = tmin;
  n = rot * ln;
  return true;
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT, float& t, Vec3& n) {
  Vec3 ba = b - a, oa = o - a;
  float baba = glm::dot(ba, ba);
  // Starting inside: no hit.
  {
    float k = baba > 0 ? math::Clamp01(glm::dot(oa, ba) / baba) : 0;
    Vec3 q = a + ba * k;
    if (glm::dot(o - q, o - q) <= r * r) return false;
  }
  float best = kInfinity;
  Vec3 bestN(0);
  if (baba > 1e-12f) {
    float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
    float A = baba - bard * bard;
    if (A > 1e-9f) {
      float B = baba * rdoa - baoa * bard;
      float C = baba * oaoa - baoa * baoa - r * r * baba;
      float h = B * B - A * C;
      if (h >= 0) {
        float tt = (-B - std::sqrt(h)) / A;
        float y = baoa + tt * bard;
        if (tt >= 0 && y > 0 && y < baba) {
          best = tt;
          bestN = (oa + d * tt - ba * (y / baba)) / r;
        }
      }
    }
  }
  float ts;
  Vec3 ns;
  if (RaySphere(o, d, a, r, maxT, ts, ns) && ts < best) {
    best = ts;
    bestN = ns;
  }
  if (RaySphere(o, d, b, r, maxT, ts, ns) && ts < best) {
    best = ts;
    bestN = ns;
  }
  if (best > maxT) return false;
  t = best;
  n = bestN;
  return true;
}

// A ray against one primitive Bullet shape placed at `xf`.
bool RayShape(const Vec3& o, const Vec3& d, const btCollisionShape* shape, const btTransform& xf, float maxT, float& t,
              Vec3& n) {
  Vec3 c = FromBt(xf.getOrigin());
  Quat rot = FromBt(xf.getRotation());
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      return RaySphere(o, d, c, static_cast<const btSphereShape*>(shape)->getRadius(), maxT, t, n);
    case BOX_SHAPE_PROXYTYPE:
      return RayBox(o, d, c, rot, FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin()), maxT, t, n);
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      return RayCapsule(o, d, c - rot * axis, c + rot * axis, cap->getRadius(), maxT, t, n);
    }
    default: return false;
  }
}

// A sphere of radius R at p touching or inside a primitive Bullet shape placed at `xf`.
bool SphereTouchesShape(const Vec3& p, float R, const btCollisionShape* shape, const btTransform& xf) {
  Vec3 c = FromBt(xf.getOrigin());
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE: {
      float r = static_cast<const btSphereShape*>(shape)->getRadius() + R;
      return glm::dot(p - c, p - c) <= r * r;
    }
    case BOX_SHAPE_PROXYTYPE: {
      Vec3 h = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      Vec3 local = glm::inverse(FromBt(xf.getRotation())) * (p - c);
      Vec3 q = glm::clamp(local, -h, h);
      return glm::dot(local - q, local - q) <= R * R;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      Vec3 off = FromBt(xf.getRotation()) * axis;
      Vec3 a = c - off, ab = off * 2.0f;
      float len2 = glm::dot(ab, ab);
      Vec3 q = len2 > 1e-12f ? a + ab * math::Clamp01(glm::dot(p - a, ab) / len2) : a;
      float r = cap->getRadius() + R;
      return glm::dot(p - q, p - q) <= r * r;
    }
    default: return false;
  }
}

// A sphere of radius R swept from o along unit d against a primitive: the first touch at
// distance t, the surface normal there and the touching point on the shape.
bool SweepShape(const Vec3& o, const Vec3& d, float R, const btCollisionShape* shape, const btTransform& xf,
                float maxT, float& t, Vec3& n, Vec3& point) {
  Vec3 c = FromBt(xf.getOrigin());
  Quat rot = FromBt(xf.getRotation());
  bool hit = false;
  switch (shape->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
      hit = RaySphere(o, d, c, static_cast<const btSphereShape*>(shape)->getRadius() + R, maxT, t, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      auto* cap = static_cast<const btCapsuleShape*>(shape);
      Vec3 axis(0);
      axis[cap->getUpAxis()] = cap->getHalfHeight();
      hit = RayCapsule(o, d, c - rot * axis, c + rot * axis, cap->getRadius() + R, maxT, t, n);
      break;
    }
    case BOX_SHAPE_PROXYTYPE: {
      // The box grown by R with rounded edges: three slabs and twelve edge capsules.
      Vec3 h = FromBt(static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin());
      float tt;
      Vec3 nn;
      if (!RayBox(o, d, c, rot, h + Vec3(R), maxT, tt, nn)) return false;
      float best = kInfinity;
      for (int i = 0; i < 3; ++i) {
        Vec3 hi = h;
        hi[i] += R;
        if (RayBox(o, d, c, rot, hi, maxT, tt, nn) && tt < best) {
          best = tt;
          n = nn;
        }
      }
      for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (int k = 0; k < 4; ++k) {
          Vec3 a(0), b(0);
          a[axis] = -h[axis];
          b[axis] = h[axis];
          a[u] = b[u] = (k & 1) ? h[u] : -h[u];
          a[v] = b[v] = (k & 2) ? h[v] : -h[v];
          if (RayCapsule(o, d, c + rot * a, c + rot * b, R, maxT, tt, nn) && tt < best) {
            best = tt;
            n = nn;
          }
        }
      }
      hit = best <= maxT;
      t = best;
      break;
    }
    default: return false;
  }
  if (!hit) return false;
  point = o + d * t - n * R;
  return true;
}
}  // namespace

// ---- implementation ---------------------------------------------------------------------

struct PhysicsWorld::Impl {
  World& world;
  Vec3 gravity{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dyn;
  PairFilter filter;

  std::vector<Collider*> colliders;  // registered (enabled) colliders
  std::vector<Rigidbody*> bodies;    // registered bodies
  std::vector<Collider*> pendingColliders;
  std::vector<Rigidbody*> pendingBodies;
  std::vector<Proxy*> proxies;       // owned
  uint32_t matrixVersion = 0;

  std::vector<PairState> pairs;      // touching last step, sorted by key
  std::vector<PairState> nextPairs;
  std::vector<Touch> touches;
  std::vector<Event> events;
  std::vector<RaycastHit> scratchHits;
  std::vector<Collider*> scratchColliders;
  bool delivering = false;

  explicit Impl(World& w) : world(w) { CreateWorld(); }
  ~Impl() {
    for (Collider* c : colliders) {
      DetachCollider(c);
      physics_detail::Access::SetWorld(c, nullptr);
    }
    for (Rigidbody* b : bodies) physics_detail::Access::SetWorld(b, nullptr);
    DestroyAllProxies();
    DestroyWorld();
  }

  void CreateWorld() {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dyn = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dyn->setGravity(ToBt(gravity));
    dyn->setForceUpdateAllAabbs(false);
    dyn->getDispatchInfo().m_deterministicOverlappingPairs = true;
    dyn->getPairCache()->setOverlapFilterCallback(&filter);
    matrixVersion = Physics::layerMatrixVersion();
  }

  void DestroyWorld() {
    dyn.reset();
    solver.reset();
    broadphase.reset();
    dispatcher.reset();
    config.reset();
  }

  void DestroyAllProxies() {
    for (Proxy* p : proxies) {
      if (p->object) dyn->removeCollisionObject(p->object.get());
      delete p;
    }
    proxies.clear();
  }

  // ---- registration ----------------------------------------------------------------

  void MarkCollider(Collider* c) {
    if (physics_detail::Access::Pending(c)) return;
    physics_detail::Access::SetPending(c, true);
    pendingColliders.push_back(c);
  }
  void MarkBody(Rigidbody* b) {
    if (!b || physics_detail::Access::Pending(b)) return;
    physics_detail::Access::SetPending(b, true);
    pendingBodies.push_back(b);
  }

  void DestroyProxy(Proxy* p) {
    if (!p) return;
    if (p->object) dyn->removeCollisionObject(p->object.get());
    size_t i = p->index;
    proxies[i] = proxies.back();
    proxies[i]->index = i;
    proxies.pop_back();
    delete p;
  }

  void DetachCollider(Collider* c) {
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

  Rigidbody* FindBody(Collider* c) {
    for (Transform* t = &c->transform(); t; t = t->parent()) {
      for (auto& comp : t->object().components()) {
        if (comp->destroyed()) continue;
        if (auto* r = dynamic_cast<Rigidbody*>(comp.get()); r && physics_detail::Access::WorldOf(r)) return r;
      }
    }
    return nullptr;
  }

  void ForgetPairs(Collider* c) {
    auto gone = [c](const PairState& p) { return p.a.Get() == c || p.b.Get() == c || !p.a || !p.b; };
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), gone), pairs.end());
  }

  void Flush() {
    using A = physics_detail::Access;
    if (matrixVersion != Physics::layerMatrixVersion()) {
      matrixVersion = Physics::layerMatrixVersion();
      for (Proxy* p : proxies) RefreshFilter(p);
    }
    while (!pendingColliders.empty() || !pendingBodies.empty()) {
      std::vector<Collider*> cs;
      cs.swap(pendingColliders);
      for (Collider* c : cs) {
        if (!A::Pending(c)) continue;
        A::SetPending(c, false);
        ResolveCollider(c);
      }
      std::vector<Rigidbody*> bs;
      bs.swap(pendingBodies);
      for (Rigidbody* b : bs) {
        if (!A::Pending(b)) continue;
        A::SetPending(b, false);
        BuildBody(b);
      }
    }
  }

  void ResolveCollider(Collider* c) {
    using A = physics_detail::Access;
    DetachCollider(c);
    Rigidbody* rb = FindBody(c);
    if (rb && !c->isTrigger() && c->shape() != Collider::Shape::Mesh) {
      auto& v = A::Children(rb);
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

  // ---- shapes ------------------------------------------------------------------------

  std::unique_ptr<btCollisionShape> MakePrimitive(const Collider& c, const Vec3& scale) {
    switch (c.shape()) {
      case Collider::Shape::Box: {
        Vec3 half = static_cast<const BoxCollider&>(c).size() * scale * 0.5f;
        half = glm::max(half, Vec3(1e-4f));
        auto s = std::make_unique<btBoxShape>(ToBt(half));
        float minHalf = std::min(half.x, std::min(half.y, half.z));
        s->setMargin(std::min(0.04f, minHalf * 0.1f));
        return s;
      }
      case Collider::Shape::Sphere: {
        float r = std::max(1e-4f, static_cast<const SphereCollider&>(c).radius() * MaxOf(scale));
        return std::make_unique<btSphereShape>(r);
      }
      case Collider::Shape::Capsule: {
        auto& cap = static_cast<const CapsuleCollider&>(c);
        int axis = std::clamp(cap.direction(), 0, 2);
        float along = scale[axis];
        float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
        float r = std::max(1e-4f, cap.radius() * across);
        float h = std::max(0.0f, cap.height() * along - 2 * r);
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
        return std::make_unique<btCapsuleShape>(r, h);
      }
      case Collider::Shape::Mesh: break;
    }
    return nullptr;
  }

  // World pose of a collider's shape: its transform moved by the scaled centre.
  static void ShapePose(const Collider& c, Vec3& pos, Quat& rot) {
    const Transform& t = c.transform();
    rot = t.rotation();
    Vec3 off = c.shape() == Collider::Shape::Mesh ? Vec3(0) : c.center() * t.lossyScale();
    pos = t.position() + rot * off;
  }

  void RefreshFilter(Proxy* p) {
    if (!p->object) return;
    uint32_t group = 0;
    if (p->type == Proxy::Type::Single) {
      group = Layers::Bit(p->collider->layer());
    } else {
      for (Collider* c : p->children) group |= Layers::Bit(c->layer());
    }
    p->group = group;
    // Re-adding lets the broadphase find the pairs the new filter allows (and drop the rest).
    int state = p->object->getActivationState();
    int g = static_cast<int>(group), m = static_cast<int>(MaskForGroup(group));
    if (p->type == Proxy::Type::Body) {
      dyn->removeRigidBody(p->rigid());
      dyn->addRigidBody(p->rigid(), g, m);
      ApplyProperties(p);
    } else {
      dyn->removeCollisionObject(p->object.get());
      dyn->addCollisionObject(p->object.get(), g, m);
    }
    p->object->forceActivationState(state);
  }

  void AddObject(Proxy* p, uint32_t group, bool rigid) {
    p->group = group;
    int g = static_cast<int>(group), m = static_cast<int>(MaskForGroup(group));
    if (rigid) dyn->addRigidBody(p->rigid(), g, m);
    else dyn->addCollisionObject(p->object.get(), g, m);
    p->index = proxies.size();
    proxies.push_back(p);
  }

  Proxy* CreateSingle(Collider* c, Rigidbody* follow) {
    auto* p = new Proxy;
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
        mesh->addTriangle(ToBt((vs[i0] + c->center()) * s), ToBt((vs[i1] + c->center()) * s),
                          ToBt((vs[i2] + c->center()) * s));
        ++n;
      }
      if (n == 0) {
        // An empty mesh stays registered so that SetMesh can fill it later.
        p->shape = std::make_unique<btEmptyShape>();
      } else {
        p->shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        p->mesh = std::move(mesh);
      }
    } else {
      p->shape = MakePrimitive(*c, scale);
    }
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(p->shape.get());
    int flags = obj->getCollisionFlags();
    if (c->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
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
    p->lastPos = c->transform().position();
    p->lastRot = c->transform().rotation();
    AddObject(p, Layers::Bit(c->layer()), false);
    p->object->forceActivationState(follow ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    return p;
  }

  void BuildBody(Rigidbody* b) {
    using A = physics_detail::Access;
    Proxy* old = A::ProxyOf(b);
    bool wasSleeping = false;
    if (old) {
      btRigidBody* r = old->rigid();
      if (!old->builtKinematic && !b->isKinematic()) {
        A::Velocity(b) = FromBt(r->getLinearVelocity());
        A::AngularVelocity(b) = FromBt(r->getAngularVelocity());
      }
      wasSleeping = r->getActivationState() == ISLAND_SLEEPING;
      DestroyProxy(old);
      A::SetProxy(b, nullptr);
    }
    auto* p = new Proxy;
    p->type = Proxy::Type::Body;
    p->body = b;
    const Transform& bt = b->transform();
    Vec3 bpos = bt.position();
    Quat brot = bt.rotation();
    Quat inv = glm::inverse(brot);
    p->children = A::Children(b);
    uint32_t group = 0;
    if (p->children.empty()) {
      p->shape = std::make_unique<btEmptyShape>();
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(p->children.size()));
      for (Collider* c : p->children) {
        auto child = MakePrimitive(*c, AbsScale(c->transform()));
        Vec3 cpos;
        Quat crot;
        ShapePose(*c, cpos, crot);
        compound->addChildShape(ToBt(inv * (cpos - bpos), inv * crot), child.get());
        p->childShapes.push_back(std::move(child));
        p->childPos.push_back(inv * (c->transform().position() - bpos));
        p->childRot.push_back(inv * c->transform().rotation());
        p->scales.push_back(c->transform().lossyScale());
        group |= Layers::Bit(c->layer());
      }
      p->shape = std::move(compound);
    }
    bool kinematic = b->isKinematic();
    float mass = kinematic ? 0.0f : std::max(1e-4f, b->mass());
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      if (p->children.empty()) btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
      else p->shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, p->shape.get(), inertia);
    info.m_startWorldTransform = ToBt(bpos, brot);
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
    p->builtKinematic = kinematic;
    p->builtMass = mass;
    p->lastPos = bpos;
    p->lastRot = brot;
    AddObject(p, group, true);
    A::SetProxy(b, p);
    ApplyProperties(p);
    btRigidBody* r = p->rigid();
    if (kinematic) {
      r->forceActivationState(DISABLE_DEACTIVATION);
    } else {
      r->setLinearVelocity(ToBt(A::Velocity(b)));
      r->setAngularVelocity(ToBt(A::AngularVelocity(b)));
      r->forceActivationState(wasSleeping ? ISLAND_SLEEPING : ACTIVE_TAG);
      if (A::SleepRequested(b)) {
        r->forceActivationState(ISLAND_SLEEPING);
        A::SleepRequested(b) = false;
      }
    }
  }

  // Gravity, constraints: what can change without rebuilding.
  void ApplyProperties(Proxy* p) {
    Rigidbody* b = p->body;
    btRigidBody* r = p->rigid();
    if (b->useGravity() && !b->isKinematic()) {
      r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      r->setGravity(ToBt(gravity));
    } else {
      r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      r->setGravity(btVector3(0, 0, 0));
    }
    uint32_t k = b->constraints();
    r->setLinearFactor(btVector3(k & kFreezePositionX ? 0 : 1, k & kFreezePositionY ? 0 : 1, k & kFreezePositionZ ? 0 : 1));
    r->setAngularFactor(btVector3(k & kFreezeRotationX ? 0 : 1, k & kFreezeRotationY ? 0 : 1, k & kFreezeRotationZ ? 0 : 1));
    r->setDamping(0, 0);
  }

  // ---- stepping ----------------------------------------------------------------------

  void SyncSingle(Proxy* p, bool updateAabb) {
    const Transform& t = p->collider->transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (pos == p->lastPos && rot == p->lastRot) return;
    p->lastPos = pos;
    p->lastRot = rot;
    Vec3 spos;
    Quat srot;
    ShapePose(*p->collider, spos, srot);
    p->object->setWorldTransform(ToBt(spos, srot));
    if (!p->body) p->object->setInterpolationWorldTransform(p->object->getWorldTransform());
    if (updateAabb || !p->body) dyn->updateSingleAabb(p->object.get());
  }

  void PreStepBody(Proxy* p, float dt, bool stepping) {
    using A = physics_detail::Access;
    Rigidbody* b = p->body;
    btRigidBody* r = p->rigid();
    const Transform& t = b->transform();
    Vec3 pos = t.position();
    Quat rot = t.rotation();
    if (A::HasMovePosition(b)) pos = A::MovePosition(b);
    if (A::HasMoveRotation(b)) rot = A::MoveRotation(b);
    if (b->isKinematic()) {
      if (pos != p->lastPos || rot != p->lastRot) {
        r->setWorldTransform(ToBt(pos, rot));
        if (!stepping) {
          r->setInterpolationWorldTransform(r->getWorldTransform());
          dyn->updateSingleAabb(r);
        }
        if (!A::HasMovePosition(b) && !A::HasMoveRotation(b)) {
          p->lastPos = pos;
          p->lastRot = rot;
        }
      }
      return;
    }
    if (pos != p->lastPos || rot != p->lastRot) {
      r->setWorldTransform(ToBt(pos, rot));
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
      if (b->drag() > 0) v *= std::max(0.0f, 1 - b->drag() * dt);
      if (b->angularDrag() > 0) w *= std::max(0.0f, 1 - b->angularDrag() * dt);
      ClampAngular(w, b->maxAngularVelocity());
      r->setLinearVelocity(v);
      r->setAngularVelocity(w);
    }
  }

  static void ClampAngular(btVector3& w, float max) {
    float len = w.length();
    if (max >= 0 && len > max && len > 0) w *= max / len;
  }

  void PostStepBody(Proxy* p) {
    using A = physics_detail::Access;
    Rigidbody* b = p->body;
    btRigidBody* r = p->rigid();
    Transform& t = b->transform();
    if (b->isKinematic()) {
      if (A::HasMovePosition(b) || A::HasMoveRotation(b)) {
        const btTransform& wt = r->getWorldTransform();
        t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
        p->lastPos = t.position();
        p->lastRot = t.rotation();
        A::ClearMoves(b);
      }
      return;
    }
    A::ClearMoves(b);
    if (!r->isActive()) return;
    btVector3 w = r->getAngularVelocity();
    float len = w.length();
    if (len > b->maxAngularVelocity()) {
      ClampAngular(w, b->maxAngularVelocity());
      r->setAngularVelocity(w);
    }
    const btTransform& wt = r->getWorldTransform();
    t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
    p->lastPos = t.position();
    p->lastRot = t.rotation();
  }

  // Shapes are built at their object's scale; a scale change rebuilds them.
  void CheckScales() {
    for (Proxy* p : proxies) {
      if (p->type == Proxy::Type::Single) {
        if (p->collider->transform().lossyScale() != p->scales[0]) MarkCollider(p->collider);
      } else {
        for (size_t i = 0; i < p->children.size(); ++i)
          if (p->children[i]->transform().lossyScale() != p->scales[i]) MarkCollider(p->children[i]);
      }
    }
  }

  // Colliders on child objects that moved relative to their body (an arm swinging).
  void MoveChildren(Proxy* p) {
    if (p->children.empty()) return;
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
      if (glm::length(rp - p->childPos[i]) < 1e-5f && std::abs(glm::dot(rr, p->childRot[i])) > 1 - 1e-6f) continue;
      p->childPos[i] = rp;
      p->childRot[i] = rr;
      Vec3 off = c->center() * ct.lossyScale();
      compound->updateChildTransform(static_cast<int>(i), ToBt(rp + rr * off, rr), false);
      moved = true;
    }
    if (moved) {
      compound->recalculateLocalAabb();
      p->object->activate(true);
    }
  }

  void Sync(bool stepping, float dt) {
    Flush();
    CheckScales();
    Flush();
    // Layers can change at any time; a changed layer refreshes the filter.
    for (Proxy* p : proxies) {
      if (p->type == Proxy::Type::Single) {
        if (Layers::Bit(p->collider->layer()) != p->group) RefreshFilter(p);
        SyncSingle(p, !stepping);
      } else {
        uint32_t g = 0;
        for (Collider* c : p->children) g |= Layers::Bit(c->layer());
        if (g != p->group && !p->children.empty()) RefreshFilter(p);
        MoveChildren(p);
        PreStepBody(p, dt, stepping);
      }
    }
  }

  void Step(float dt) {
    Sync(true, dt);
    dyn->stepSimulation(dt, 0, dt);
    // Bodies first, so that followers land on their body's new pose.
    for (size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i]->type == Proxy::Type::Body) PostStepBody(proxies[i]);
    for (size_t i = 0; i < proxies.size(); ++i) {
      Proxy* p = proxies[i];
      if (p->type == Proxy::Type::Single && p->body) SyncSingle(p, true);
    }
    // Queries between steps cull by these boxes.
    dyn->updateAabbs();
    Gather();
    Deliver();
  }

  // ---- events ------------------------------------------------------------------------

  static Collider* ColliderOf(const Proxy* p, int index) {
    if (!p) return nullptr;
    if (p->type == Proxy::Type::Single) return p->collider;
    if (index < 0 || static_cast<size_t>(index) >= p->children.size()) return p->children.size() == 1 ? p->children[0] : nullptr;
    return p->children[static_cast<size_t>(index)];
  }

  const PairState* FindPair(const std::vector<PairState>& v, uint64_t a, uint64_t b) const {
    auto it = std::lower_bound(v.begin(), v.end(), std::make_pair(a, b), [](const PairState& s, const std::pair<uint64_t, uint64_t>& k) {
      return KeyLess(s.ida, s.idb, k.first, k.second);
    });
    if (it != v.end() && it->ida == a && it->idb == b) return &*it;
    return nullptr;
  }

  void Gather() {
    touches.clear();
    int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      int nc = m->getNumContacts();
      if (nc == 0) continue;
      auto* pa = static_cast<const Proxy*>(m->getBody0()->getUserPointer());
      auto* pb = static_cast<const Proxy*>(m->getBody1()->getUserPointer());
      if (!pa || !pb) continue;
      size_t start = touches.size();
      for (int j = 0; j < nc; ++j) {
        const btManifoldPoint& pt = m->getContactPoint(j);
        Collider* ca = ColliderOf(pa, pt.m_index0);
        Collider* cb = ColliderOf(pb, pt.m_index1);
        if (!ca || !cb || ca == cb) continue;
        Touch* t = nullptr;
        for (size_t k = start; k < touches.size(); ++k)
          if ((touches[k].a == ca && touches[k].b == cb) || (touches[k].a == cb && touches[k].b == ca)) t = &touches[k];
        if (!t) {
          Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
          Vec3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
          if (ca->instanceId() > cb->instanceId()) {
            std::swap(ca, cb);
            normal = -normal;
          }
          touches.push_back(Touch{ca, cb, ca->instanceId(), cb->instanceId(), pt.getDistance(), 0, point, normal, 0});
          t = &touches.back();
        }
        t->minDist = std::min(t->minDist, pt.getDistance());
        t->impulse += pt.getAppliedImpulse();
        t->count += 1;
      }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
      if (x.ida != y.ida || x.idb != y.idb) return KeyLess(x.ida, x.idb, y.ida, y.idb);
      return false;
    });
    // Merge pairs split over several manifolds (compound children of the same collider do
    // not occur, but two manifolds of one pair can).
    size_t w = 0;
    for (size_t r = 0; r < touches.size(); ++r) {
      if (w > 0 && touches[w - 1].ida == touches[r].ida && touches[w - 1].idb == touches[r].idb) {
        touches[w - 1].minDist = std::min(touches[w - 1].minDist, touches[r].minDist);
        touches[w - 1].impulse += touches[r].impulse;
        touches[w - 1].count += touches[r].count;
      } else {
        touches[w++] = touches[r];
      }
    }
    touches.resize(w);

    nextPairs.clear();
    events.clear();
    size_t prevAt = 0;
    auto flushExitsBefore = [&](uint64_t a, uint64_t b, bool all) {
      while (prevAt < pairs.size() && (all || KeyLess(pairs[prevAt].ida, pairs[prevAt].idb, a, b))) {
        PairState& ps = pairs[prevAt++];
        if (ps.trigger && ps.a && ps.b && ps.a->isActiveAndEnabled() && ps.b->isActiveAndEnabled())
          events.push_back(Event{EventKind::TriggerExit, ps.a, ps.b, Touch{}});
      }
    };
    for (const Touch& t : touches) {
      bool trigger = t.a->isTrigger() || t.b->isTrigger();
      if (!t.a->attachedRigidbody() && !t.b->attachedRigidbody()) continue;
      const PairState* prev = FindPair(pairs, t.ida, t.idb);
      bool was = prev && prev->trigger == trigger;
      bool touching = trigger ? (was ? t.minDist <= kBreakingThreshold : t.minDist <= 0)
                              : (was || t.minDist <= 0 || t.impulse > 0);
      if (!touching) continue;
      flushExitsBefore(t.ida, t.idb, false);
      if (prevAt < pairs.size() && pairs[prevAt].ida == t.ida && pairs[prevAt].idb == t.idb) {
        if (!was && pairs[prevAt].trigger && pairs[prevAt].a && pairs[prevAt].b)
          events.push_back(Event{EventKind::TriggerExit, pairs[prevAt].a, pairs[prevAt].b, Touch{}});
        ++prevAt;
      }
      nextPairs.push_back(PairState{t.ida, t.idb, Ref<Collider>(t.a), Ref<Collider>(t.b), trigger});
      if (trigger) events.push_back(Event{was ? EventKind::TriggerStay : EventKind::TriggerEnter, t.a, t.b, t});
      else if (!was) events.push_back(Event{EventKind::CollisionEnter, t.a, t.b, t});
    }
    flushExitsBefore(0, 0, true);
    pairs.swap(nextPairs);
    // Trigger exits, enters and stays, then collision enters; each in pair order.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& x, const Event& y) { return static_cast<int>(x.kind) < static_cast<int>(y.kind); });
  }

  template <class F>
  static void ForListeners(Collider* c, F&& f) {
    Rigidbody* rb = c->attachedRigidbody();
    SceneObject* objs[2] = {&c->object(), rb && &rb->object() != &c->object() ? &rb->object() : nullptr};
    for (SceneObject* o : objs) {
      if (!o) continue;
      for (size_t i = 0; i < o->components().size(); ++i) {
        Component* comp = o->components()[i].get();
        if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
        if (auto* l = dynamic_cast<IPhysicsListener*>(comp)) f(*l);
      }
    }
  }

  static Collision MakeCollision(const Touch& t, Collider* self, Collider* other, bool selfIsA) {
    Collision c;
    c.collider = other;
    c.thisCollider = self;
    c.rigidbody = other->attachedRigidbody();
    c.contact.point = t.point;
    c.contact.normal = selfIsA ? t.normal : -t.normal;
    c.contact.separation = t.minDist;
    c.contactCount = t.count;
    c.impulse = c.contact.normal * t.impulse;
    return c;
  }

  void Deliver() {
    if (events.empty()) return;
    delivering = true;
    std::vector<Event> list;
    list.swap(events);
    for (const Event& e : list) {
      for (int side = 0; side < 2; ++side) {
        Collider* self = side == 0 ? e.a.Get() : e.b.Get();
        Collider* other = side == 0 ? e.b.Get() : e.a.Get();
        if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
        Ref<Collider> otherRef = e.b;
        if (side == 1) otherRef = e.a;
        ForListeners(self, [&](IPhysicsListener& l) {
          Collider* o = otherRef.Get();
          if (!o) return;
          switch (e.kind) {
            case EventKind::TriggerEnter: l.OnTriggerEnter(*o); break;
            case EventKind::TriggerStay: l.OnTriggerStay(*o); break;
            case EventKind::TriggerExit: l.OnTriggerExit(*o); break;
            case EventKind::CollisionEnter: l.OnCollisionEnter(MakeCollision(e.touch, self, o, side == 0)); break;
          }
        });
      }
    }
    list.clear();
    if (events.empty()) events.swap(list);
    delivering = false;
  }

  // ---- queries -----------------------------------------------------------------------

  static bool Accept(const Collider* c, uint32_t mask, bool triggers) {
    return c && Layers::InMask(c->layer(), mask) && (triggers || !c->isTrigger());
  }

  struct RayCb : btCollisionWorld::RayResultCallback {
    uint32_t mask;
    bool triggers, nearest;
    btVector3 from, to;
    float length;
    std::vector<RaycastHit>* hits;
    bool needsCollision(btBroadphaseProxy* bp) const override {
      return (static_cast<uint32_t>(bp->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      auto* p = static_cast<const Proxy*>(r.m_collisionObject->getUserPointer());
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(p, index);
      if (!Accept(c, mask, triggers)) return m_closestHitFraction;
      if (nearest && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      RaycastHit h;
      h.collider = c;
      h.point = FromBt(from.lerp(to, r.m_hitFraction));
      h.normal = FromBt(n.normalized());
      h.distance = r.m_hitFraction * length;
      if (nearest) {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits->clear();
      }
      hits->push_back(h);
      return m_closestHitFraction;
    }
  };


  // Rays over the broadphase tree, with exact tests for the primitives and Bullet's for meshes.
  struct FastRay : btBroadphaseRayCallback {
    Impl* impl;
    RayCb* meshCb;
    Vec3 o, d;
    float length;
    bool process(const btBroadphaseProxy* bp) override {
      if (!(static_cast<uint32_t>(bp->m_collisionFilterGroup) & meshCb->mask)) return true;
      auto* obj = static_cast<btCollisionObject*>(bp->m_clientObject);
      auto* p = static_cast<const Proxy*>(obj->getUserPointer());
      if (!p) return true;
      const btCollisionShape* shape = obj->getCollisionShape();
      if (p->type == Proxy::Type::Single) {
        if (!Accept(p->collider, meshCb->mask, meshCb->triggers)) return true;
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
          btCollisionWorld::rayTestSingle(ToBt(o, Quat(1, 0, 0, 0)), ToBt(o + d * length, Quat(1, 0, 0, 0)), obj, shape, obj->getWorldTransform(), *meshCb);
          if (meshCb->nearest) m_lambda_max = meshCb->m_closestHitFraction * length;
          return true;
        }
        Test(p->collider, shape, obj->getWorldTransform());
      } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
          Collider* c = p->children[static_cast<size_t>(i)];
          if (!Accept(c, meshCb->mask, meshCb->triggers)) continue;
          Test(c, compound->getChildShape(i), obj->getWorldTransform() * compound->getChildTransform(i));
        }
      }
      return true;
    }
    void Test(Collider* c, const btCollisionShape* shape, const btTransform& xf) {
      float t;
      Vec3 n;
      float maxT = meshCb->nearest ? meshCb->m_closestHitFraction * length : length;
      if (!RayShape(o, d, shape, xf, maxT, t, n)) return;
      RaycastHit h;
      h.collider = c;
      h.point = o + d * t;
      h.normal = n;
      h.distance = t;
      if (meshCb->nearest) {
        meshCb->hits->clear();
        meshCb->m_closestHitFraction = t / length;
        m_lambda_max = t;
      }
      meshCb->hits->push_back(h);
    }
  };

  struct SweepCb : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    float length;
    std::vector<RaycastHit>* hits;
    const std::vector<Collider*>* skip;
    bool needsCollision(btBroadphaseProxy* bp) const override {
      return (static_cast<uint32_t>(bp->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      auto* p = static_cast<const Proxy*>(r.m_hitCollisionObject->getUserPointer());
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      Collider* c = ColliderOf(p, index);
      if (!Accept(c, mask, triggers)) return m_closestHitFraction;
      if (std::find(skip->begin(), skip->end(), c) != skip->end()) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      RaycastHit h;
      h.collider = c;
      h.point = FromBt(r.m_hitPointLocal);
      h.normal = FromBt(n.normalized());
      h.distance = r.m_hitFraction * length;
      hits->push_back(h);
      return m_closestHitFraction;
    }
  };

  struct OverlapCb : btCollisionWorld::ContactResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* self;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* bp) const override {
      return (static_cast<uint32_t>(bp->m_collisionFilterGroup) & mask) != 0;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > 0) return 0;
      bool firstIsSelf = w0->getCollisionObject() == self;
      const btCollisionObject* o = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
      int index = firstIsSelf ? index1 : index0;
      Collider* c = ColliderOf(static_cast<const Proxy*>(o->getUserPointer()), index);
      if (!Accept(c, mask, triggers)) return 0;
      if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  };


  // Sphere sweeps and overlaps over the broadphase, exact for the primitives and through
  // Bullet for meshes. Colliders the sphere starts in go to `inside`.
  struct FastSweep : btBroadphaseAabbCallback {
    Impl* impl;
    uint32_t mask;
    bool triggers;
    Vec3 o, d;
    float R, length;
    bool sweep;
    std::vector<RaycastHit>* hits;
    std::vector<Collider*>* inside;
    bool process(const btBroadphaseProxy* bp) override {
      if (!(static_cast<uint32_t>(bp->m_collisionFilterGroup) & mask)) return true;
      auto* obj = static_cast<btCollisionObject*>(bp->m_clientObject);
      auto* p = static_cast<const Proxy*>(obj->getUserPointer());
      if (!p) return true;
      const btCollisionShape* shape = obj->getCollisionShape();
      if (p->type == Proxy::Type::Single) {
        if (!Accept(p->collider, mask, triggers)) return true;
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
          Mesh(p->collider, obj);
          return true;
        }
        Test(p->collider, shape, obj->getWorldTransform());
      } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i) {
          Collider* c = p->children[static_cast<size_t>(i)];
          if (!Accept(c, mask, triggers)) continue;
          Test(c, compound->getChildShape(i), obj->getWorldTransform() * compound->getChildTransform(i));
        }
      }
      return true;
    }
    void Test(Collider* c, const btCollisionShape* shape, const btTransform& xf) {
      if (SphereTouchesShape(o, R, shape, xf)) {
        inside->push_back(c);
        return;
      }
      float t;
      Vec3 n, point;
      if (!sweep || !SweepShape(o, d, R, shape, xf, length, t, n, point)) return;
      hits->push_back(RaycastHit{c, point, n, t});
    }
    void Mesh(Collider* c, btCollisionObject* obj) {
      btSphereShape sphere(R);
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(ToBt(o, Quat(1, 0, 0, 0)));
      std::vector<Collider*> found;
      OverlapCb ocb;
      ocb.mask = mask;
      ocb.triggers = triggers;
      ocb.self = &probe;
      ocb.out = &found;
      impl->dyn->contactPairTest(&probe, obj, ocb);
      if (!found.empty()) {
        inside->push_back(c);
        return;
      }
      if (!sweep) return;
      SweepCb scb;
      scb.mask = mask;
      scb.triggers = triggers;
      scb.length = length;
      scb.hits = hits;
      scb.skip = inside;
      btCollisionWorld::objectQuerySingle(&sphere, ToBt(o, Quat(1, 0, 0, 0)), ToBt(o + d * length, Quat(1, 0, 0, 0)),
                                          obj, obj->getCollisionShape(), obj->getWorldTransform(), scb, 0);
    }
  };

  static void SortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
      if (a.distance != b.distance) return a.distance < b.distance;
      return a.collider->instanceId() < b.collider->instanceId();
    });
  }

  // One hit per collider: the nearest.
  static void UniqueHits(std::vector<RaycastHit>& hits) {
    SortHits(hits);
    size_t w = 0;
    for (size_t r = 0; r < hits.size(); ++r) {
      bool seen = false;
      for (size_t k = 0; k < w; ++k)
        if (hits[k].collider == hits[r].collider) { seen = true; break; }
      if (!seen) hits[w++] = hits[r];
    }
    hits.resize(w);
  }

  void Overlap(btCollisionShape& shape, const btTransform& at, uint32_t mask, bool triggers, std::vector<Collider*>& out) {
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    OverlapCb cb;
    cb.mask = mask;
    cb.triggers = triggers;
    cb.self = &probe;
    cb.out = &out;
    dyn->contactTest(&probe, cb);
  }
};

// ---- PhysicsWorld ----------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : world_(world), impl_(std::make_unique<Impl>(world)) {
  world.Subscribe(Phase::Physics, this);
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
  World* w = World::Current();
  return w ? &w->Service<PhysicsWorld>() : nullptr;
}

void PhysicsWorld::OnPhase(Phase phase, float dt) {
  if (phase == Phase::Physics && dt > 0) Step(dt);
}

void PhysicsWorld::OnBeforeSingleLoad() { Reset(); }

void PhysicsWorld::Step(float dt) {
  impl_->Step(dt);
  ++stepCount_;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(false, 0); }

void PhysicsWorld::TeleportBody(Rigidbody* b) {
  if (Proxy* p = physics_detail::Access::ProxyOf(b)) impl_->PreStepBody(p, 0, false);
}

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
  m.DetachCollider(c);
  A::SetPending(c, false);
  A::SetWorld(c, nullptr);
  m.colliders.erase(std::remove(m.colliders.begin(), m.colliders.end(), c), m.colliders.end());
  m.pendingColliders.erase(std::remove(m.pendingColliders.begin(), m.pendingColliders.end(), c), m.pendingColliders.end());
  m.ForgetPairs(c);
}

void PhysicsWorld::ColliderChanged(Collider* c) { impl_->MarkCollider(c); }

void PhysicsWorld::AddBody(Rigidbody* b) {
  using A = physics_detail::Access;
  A::SetWorld(b, this);
  impl_->bodies.push_back(b);
  impl_->MarkBody(b);
  // Colliders below it may now belong to it instead of an outer body or the static world.
  std::vector<Collider*> below;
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
  if (!p) return;
  if (p->builtKinematic != b->isKinematic() || (!b->isKinematic() && p->builtMass != std::max(1e-4f, b->mass()))) {
    impl_->MarkBody(b);
    return;
  }
  impl_->ApplyProperties(p);
}

int PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers triggers,
                          bool nearestOnly, RaycastHit* out, int capacity) {
  Impl& m = *impl_;
  m.Flush();
  Vec3 d = math::Normalized(dir);
  if (d == Vec3(0) || !(maxDistance > 0) || capacity <= 0) return 0;
  float len = std::min(maxDistance, kMaxQueryDistance);
  Impl::RayCb cb;
  cb.mask = mask;
  cb.triggers = HitsTriggers(triggers);
  cb.nearest = nearestOnly;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + d * len);
  cb.length = len;
  m.scratchHits.clear();
  cb.hits = &m.scratchHits;
  cb.m_flags = 0;
  Impl::FastRay fr;
  fr.impl = &m;
  fr.meshCb = &cb;
  fr.o = origin;
  fr.d = d;
  fr.length = len;
  for (int i = 0; i < 3; ++i) {
    fr.m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
    fr.m_signs[i] = fr.m_rayDirectionInverse[i] < 0.0f;
  }
  fr.m_lambda_max = len;
  m.dyn->getBroadphase()->rayTest(cb.from, cb.to, fr);
  Impl::UniqueHits(m.scratchHits);
  int n = std::min(capacity, static_cast<int>(m.scratchHits.size()));
  std::copy_n(m.scratchHits.begin(), n, out);
  return n;
}

int PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, uint32_t mask,
                             QueryTriggers triggers, RaycastHit* out, int capacity) {
  Impl& m = *impl_;
  m.Flush();
  if (capacity <= 0 || !(radius > 0)) return 0;
  Vec3 d = math::Normalized(dir);
  float len = std::min(std::max(0.0f, maxDistance), kMaxQueryDistance);
  if (d == Vec3(0)) len = 0;
  m.scratchHits.clear();
  m.scratchColliders.clear();
  Impl::FastSweep fs;
  fs.impl = &m;
  fs.mask = mask;
  fs.triggers = HitsTriggers(triggers);
  fs.o = origin;
  fs.d = d;
  fs.R = radius;
  fs.length = len;
  fs.sweep = len > 0;
  fs.hits = &m.scratchHits;
  fs.inside = &m.scratchColliders;
  Vec3 end = origin + d * len;
  m.dyn->getBroadphase()->aabbTest(ToBt(glm::min(origin, end) - Vec3(radius)), ToBt(glm::max(origin, end) + Vec3(radius)), fs);
  // A collider the sphere starts in is reported once, at distance 0 and point (0, 0, 0).
  auto& inside = m.scratchColliders;
  m.scratchHits.erase(std::remove_if(m.scratchHits.begin(), m.scratchHits.end(),
                                     [&](const RaycastHit& h) {
                                       return std::find(inside.begin(), inside.end(), h.collider) != inside.end();
                                     }),
                      m.scratchHits.end());
  for (Collider* c : inside) m.scratchHits.push_back(RaycastHit{c, Vec3(0), -d, 0});
  Impl::UniqueHits(m.scratchHits);
  int n = std::min(capacity, static_cast<int>(m.scratchHits.size()));
  std::copy_n(m.scratchHits.begin(), n, out);
  return n;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers triggers, Collider** out,
                                int capacity) {
  Impl& m = *impl_;
  m.Flush();
  if (capacity <= 0 || !(radius > 0)) return 0;
  m.scratchHits.clear();
  m.scratchColliders.clear();
  Impl::FastSweep fs;
  fs.impl = &m;
  fs.mask = mask;
  fs.triggers = HitsTriggers(triggers);
  fs.o = center;
  fs.d = Vec3(0);
  fs.R = radius;
  fs.length = 0;
  fs.sweep = false;
  fs.hits = &m.scratchHits;
  fs.inside = &m.scratchColliders;
  m.dyn->getBroadphase()->aabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), fs);
  auto& v = m.scratchColliders;
  std::sort(v.begin(), v.end(), [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
  v.erase(std::unique(v.begin(), v.end()), v.end());
  int n = std::min(capacity, static_cast<int>(v.size()));
  std::copy_n(v.begin(), n, out);
  return n;
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rot, uint32_t mask,
                             QueryTriggers triggers, Collider** out, int capacity) {
  Impl& m = *impl_;
  m.Flush();
  if (capacity <= 0) return 0;
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  box.setMargin(0);
  m.scratchColliders.clear();
  m.Overlap(box, ToBt(center, rot), mask, HitsTriggers(triggers), m.scratchColliders);
  std::sort(m.scratchColliders.begin(), m.scratchColliders.end(),
            [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
  int n = std::min(capacity, static_cast<int>(m.scratchColliders.size()));
  std::copy_n(m.scratchColliders.begin(), n, out);
  return n;
}

}  // namespace engine
