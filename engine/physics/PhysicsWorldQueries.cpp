/*
 * Answers ray casts, sphere casts and overlaps on the Bullet world. A public query first flushes
 * pending collider changes, then fills a callback struct and hands it the proxies whose boxes the
 * query meets, from the layer lists when few lie on the mask and from the broadphase tree
 * otherwise. The callback filters by layer group, then by collider, and tests primitives with
 * exact formulas and meshes through Bullet; OverlapBox instead leaves the whole test to Bullet.
 * Results gather in scratch vectors on Impl, are put in a fixed order and copied out up to the
 * caller's capacity. Because those vectors are shared, one query must finish before another
 * begins.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PrimitiveTests.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

// Ray casts, sphere casts and overlaps (see Physics.h for the contract).

namespace engine {

using physics_detail::Accept;
using physics_detail::ColliderOf;
using physics_detail::FromBt;
using physics_detail::HitsTriggers;
using physics_detail::kMaxQueryDistance;
using physics_detail::Proxy;
using physics_detail::RayShape;
using physics_detail::RayStartsInside;
using physics_detail::SphereTouchesShape;
using physics_detail::SweepShape;
using physics_detail::ToBt;
using physics_detail::TreeBox;

namespace {

// Up to this many proxies on a query's layers, testing each one's box beats walking the tree.
constexpr size_t kSparseProxies = 32;

// Receives the mesh hits of a ray from Bullet and holds the state the primitive tests share. In
// nearest mode `hits` has at most one entry and m_closestHitFraction shrinks with each better hit;
// otherwise the fraction stays as it was and the hits pile up, several for one mesh if the ray
// crosses several triangles.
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
    // Returning the unchanged fraction tells Bullet not to shorten the ray, so a collider the
    // query ignores does not hide what lies behind it.
    if (!Accept(c, mask, triggers)) return m_closestHitFraction;
    if (nearest && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    // A local normal needs only the object's rotation; translation must not enter into a
    // direction.
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit h;
    h.collider = c;
    h.point = FromBt(from.lerp(to, r.m_hitFraction));
    h.normal = FromBt(n.normalized());
    // The fraction runs along from..to: 0.25 on a ray 40 long is a distance of 10.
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
  PhysicsWorld::Impl* impl;
  RayCb* meshCb;
  Vec3 o, d;
  float length;
  bool process(const btBroadphaseProxy* bp) override {
    // The group covers all layers of a proxy, so this only rules out a proxy with no layer in the
    // mask. A body with children on several layers still needs the Accept call for each child. The
    // tree walk hands over proxies of any layer, which is why the check is made here.
    if (!(static_cast<uint32_t>(bp->m_collisionFilterGroup) & meshCb->mask)) return true;
    auto* obj = static_cast<btCollisionObject*>(bp->m_clientObject);
    auto* p = static_cast<const Proxy*>(obj->getUserPointer());
    if (!p) return true;
    const btCollisionShape* shape = obj->getCollisionShape();
    if (p->type == Proxy::Type::Single) {
      if (!Accept(p->collider, meshCb->mask, meshCb->triggers)) return true;
      if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) {
        btCollisionWorld::rayTestSingle(ToBt(o, Quat(1, 0, 0, 0)), ToBt(o + d * length, Quat(1, 0, 0, 0)), obj, shape, obj->getWorldTransform(), *meshCb);
        // Fractions become world distance here, as the direction has unit length. The list walks
        // in CastRay read m_lambda_max before each box, so boxes that begin beyond the mesh hit
        // are passed over.
        if (meshCb->nearest) m_lambda_max = meshCb->m_closestHitFraction * length;
        return true;
      }
      Test(p->collider, shape, obj->getWorldTransform());
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i) {
        // Child i of the compound belongs to children[i]; the two lists must keep the same order
        // or hits would name the wrong collider.
        Collider* c = p->children[static_cast<size_t>(i)];
        if (!Accept(c, meshCb->mask, meshCb->triggers)) continue;
        Test(c, compound->getChildShape(i), obj->getWorldTransform() * compound->getChildTransform(i));
      }
    } else if (p->children.size() == 1 && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
      // A body holding its one collider's shape directly, at that shape's pose.
      if (Accept(p->children[0], meshCb->mask, meshCb->triggers)) Test(p->children[0], shape, obj->getWorldTransform());
    }
    return true;
  }
  // Tests one primitive and records the hit in the same list and the same closest fraction that
  // the mesh path uses, so either kind of shape limits the other.
  void Test(Collider* c, const btCollisionShape* shape, const btTransform& xf) {
    float t;
    Vec3 n;
    // With a nearest hit at fraction 0.25 of a ray 40 long, later shapes are tried only up to 10.
    // When all hits are wanted, the full length stays in force.
    float maxT = meshCb->nearest ? meshCb->m_closestHitFraction * length : length;
    if (!RayShape(o, d, shape, xf, maxT, t, n)) return;
    RaycastHit h;
    h.collider = c;
    h.point = o + d * t;
    h.normal = n;
    h.distance = t;
    if (meshCb->nearest) {
      meshCb->hits->clear();
      // Both limits must move together: the fraction bounds later shape and mesh tests,
      // m_lambda_max bounds later box tests.
      meshCb->m_closestHitFraction = t / length;
      m_lambda_max = t;
    }
    meshCb->hits->push_back(h);
  }
};

// Collects what a sphere swept against a mesh meets. It leaves m_closestHitFraction alone, so one
// hit does not cut off others; UniqueHits later keeps the nearest for each collider.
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
    // `skip` is the list of colliders the sphere starts in, which are reported separately at
    // distance 0.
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

// Turns Bullet contact points into a list of distinct colliders touching the probe object `self`.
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
    // A positive distance is a gap between the surfaces; only contact or penetration counts as
    // overlap.
    if (cp.getDistance() > 0) return 0;
    // Bullet may pass the probe as either side, so the other object and its child index must be
    // taken from the same, opposite side.
    bool firstIsSelf = w0->getCollisionObject() == self;
    const btCollisionObject* o = firstIsSelf ? w1->getCollisionObject() : w0->getCollisionObject();
    int index = firstIsSelf ? index1 : index0;
    Collider* c = ColliderOf(static_cast<const Proxy*>(o->getUserPointer()), index);
    if (!Accept(c, mask, triggers)) return 0;
    // One pair of shapes can yield several contact points, hence the search before adding.
    if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
    return 0;
  }
};

// Sphere sweeps and overlaps over the broadphase, exact for the primitives and through
// Bullet for meshes. Colliders the sphere starts in go to `inside`.
struct FastSweep : btBroadphaseAabbCallback {
  PhysicsWorld::Impl* impl;
  uint32_t mask;
  bool triggers;
  Vec3 o, d;
  float R, length;
  // When false, only the test at the start position runs: this serves OverlapSphere and casts of
  // zero length, and `hits` stays empty.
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
    } else if (p->children.size() == 1 && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
      // A body holding its one collider's shape directly, at that shape's pose.
      if (Accept(p->children[0], mask, triggers)) Test(p->children[0], shape, obj->getWorldTransform());
    }
    return true;
  }
  // The start test comes first, so a primitive that already touches the sphere goes to `inside`
  // and is not swept. Sweeps run to the full length, not to the nearest hit so far, because
  // SphereCast returns all hits.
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
  // The mesh counterpart of Test: a contact test of a temporary sphere object at the start, then,
  // if nothing touches and a sweep is wanted, a Bullet convex sweep along the path. The probe is
  // not added to the world and lives only for this call.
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
    // `found` serves only as a yes or no; the collider recorded is `c`, the one behind the mesh
    // object.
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

}  // namespace

// Nearest first. Equal distances are ordered by instance id, so the answer does not depend on
// whether the lists or the tree supplied the proxies.
void PhysicsWorld::Impl::SortHits(std::vector<RaycastHit>& hits) {
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->instanceId() < b.collider->instanceId();
  });
}

// Sorting first makes a collider's first entry its nearest, so later ones can be dropped. Kept
// hits are packed in place at the front: A at 5, B at 7, A at 9 becomes A at 5, B at 7.
void PhysicsWorld::Impl::UniqueHits(std::vector<RaycastHit>& hits) {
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

// Counts list entries, so a proxy on two layers of the mask counts twice: 20 such proxies give 40
// and the tree is used, though exactly 32 entries still count as sparse. An empty mask is sparse
// and visits nothing. BeginRayFan relies on this limit, since a fan's entries must fit in one
// 64-bit word.
bool PhysicsWorld::Impl::Sparse(uint32_t mask) const {
  size_t n = 0;
  for (uint32_t bits = mask; bits; bits &= bits - 1) {
    n += byLayer[static_cast<size_t>(__builtin_ctz(bits))].size();
    if (n > kSparseProxies) return false;
  }
  return true;
}

// Both routes compare against the boxes stored in the tree's leaves, but they differ in order, and
// the tree also reports proxies outside the mask. Callbacks must therefore check the group
// themselves and callers must sort.
void PhysicsWorld::Impl::AabbTest(const btVector3& lo, const btVector3& hi, uint32_t mask, btBroadphaseAabbCallback& cb) {
  if (!Sparse(mask)) {
    dyn->getBroadphase()->aabbTest(lo, hi, cb);
    return;
  }
  const btDbvtVolume query = btDbvtVolume::FromMM(lo, hi);
  ForEachOnLayers(mask, [&](Proxy* p) {
    const btDbvtVolume* box = p->object ? TreeBox(*p->object) : nullptr;
    if (box && Intersect(*box, query)) cb.process(p->object->getBroadphaseHandle());
  });
}

// Tests an arbitrary shape against the world through Bullet. Colliders are appended to `out`
// without clearing it, so the caller empties it first.
void PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& at, uint32_t mask, bool triggers, std::vector<Collider*>& out) {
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

int PhysicsWorld::Raycast(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers triggers,
                          bool nearestOnly, RaycastHit* out, int capacity) {
  // CastRay does not flush, so colliders marked since the last query must be built here.
  impl_->Flush();
  return impl_->CastRay(origin, dir, maxDistance, mask, triggers, nearestOnly, out, capacity, nullptr);
}

int PhysicsWorld::Impl::CastRay(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask,
                                QueryTriggers triggers, bool nearestOnly, RaycastHit* out, int capacity,
                                const std::vector<physics_detail::FanEntry>* candidates, bool unit) {
  Impl& m = *this;
  Vec3 d = unit ? dir : math::Normalized(dir);
  // Written as a negation so that a NaN distance is turned away as well. `out` is left untouched.
  if (d == Vec3(0) || !(maxDistance > 0) || capacity <= 0) return 0;
  // An infinite distance is cut to 1e5 here, which keeps the ray's end point finite.
  float len = std::min(maxDistance, kMaxQueryDistance);
  RayCb cb;
  cb.mask = mask;
  cb.triggers = HitsTriggers(triggers);
  cb.nearest = nearestOnly;
  cb.from = ToBt(origin);
  cb.to = ToBt(origin + d * len);
  cb.length = len;
  m.scratchHits.clear();
  cb.hits = &m.scratchHits;
  // With no flags set, Bullet reports mesh triangles from both sides, with the normal turned
  // towards the ray's origin.
  cb.m_flags = 0;
  FastRay fr;
  fr.impl = &m;
  fr.meshCb = &cb;
  fr.o = origin;
  fr.d = d;
  fr.length = len;
  for (int i = 0; i < 3; ++i) {
    // A large finite number stands in for 1/0: infinity times a zero offset would be NaN in the
    // box test. The sign tells btRayAabb2 which bound is the near one: -0.5 gives an inverse of -2
    // and sign 1, so the ray enters at the maximum.
    fr.m_rayDirectionInverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
    fr.m_signs[i] = fr.m_rayDirectionInverse[i] < 0.0f;
  }
  fr.m_lambda_max = len;
  // Reads m_lambda_max afresh for each box, so a hit found in one proxy shortens the reach for the
  // next.
  auto visitBox = [&](Proxy* p, const btVector3* bounds) {
    btScalar enter;
    if (btRayAabb2(cb.from, fr.m_rayDirectionInverse, fr.m_signs, bounds, enter, 0, fr.m_lambda_max))
      fr.process(p->object->getBroadphaseHandle());
  };
  auto visit = [&](Proxy* p) {
    const btDbvtVolume* box = p->object ? TreeBox(*p->object) : nullptr;
    if (!box) return;
    const btVector3 bounds[2] = {box->Mins(), box->Maxs()};
    visitBox(p, bounds);
  };
  if (candidates) {
    // A ray passing wide of a collider's sphere cannot enter its box: most of a fan's rays
    // pass wide of most of what lies within reach.
    for (const physics_detail::FanEntry& e : *candidates) {
      // For a centre at (10, 0, 3), radius 2 and direction (1, 0, 0), `along` is 10 and `across`
      // has squared length 9; that exceeds 4, so the box test is skipped.
      const float along = glm::dot(e.rel, d);
      if (along < -e.r || along > len + e.r) continue;
      const Vec3 across = glm::cross(e.rel, d);  // no cancellation for far colliders
      if (glm::dot(across, across) > e.r2) continue;
      visitBox(e.proxy, e.bounds);
    }
  } else if (m.Sparse(mask)) {
    m.ForEachOnLayers(mask, visit);
  } else {
    m.dyn->getBroadphase()->rayTest(cb.from, cb.to, fr);
  }
  // In nearest mode there is at most one hit by now; otherwise this merges the several triangle
  // hits of a mesh.
  Impl::UniqueHits(m.scratchHits);
  // Cutting after the sort drops the farthest hits: five hits with capacity 3 leave the nearest
  // three.
  int n = std::min(capacity, static_cast<int>(m.scratchHits.size()));
  std::copy_n(m.scratchHits.begin(), n, out);
  return n;
}

// Returns the colliders a moving sphere meets, nearest first, those it starts in leading at
// distance 0. Unlike a ray, a zero direction or distance is still answered, with the start
// overlaps alone.
int PhysicsWorld::SphereCast(const Vec3& origin, float radius, const Vec3& dir, float maxDistance, uint32_t mask,
                             QueryTriggers triggers, RaycastHit* out, int capacity) {
  Impl& m = *impl_;
  m.Flush();
  if (capacity <= 0 || !(radius > 0)) return 0;
  Vec3 d = math::Normalized(dir);
  // A negative distance becomes 0, which leaves `sweep` off below.
  float len = std::min(std::max(0.0f, maxDistance), kMaxQueryDistance);
  if (d == Vec3(0)) len = 0;
  m.scratchHits.clear();
  m.scratchColliders.clear();
  FastSweep fs;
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
  // The box spans the whole path: a sphere of radius 1 moving from x = 0 to x = 10 is searched
  // from -1 to 11.
  m.AabbTest(ToBt(glm::min(origin, end) - Vec3(radius)), ToBt(glm::max(origin, end) + Vec3(radius)), mask, fs);
  // A collider the sphere starts in is reported once, at distance 0 and point (0, 0, 0).
  auto& inside = m.scratchColliders;
  // SweepCb could skip only the colliders known to be inside at that moment; here the list is
  // complete.
  m.scratchHits.erase(std::remove_if(m.scratchHits.begin(), m.scratchHits.end(),
                                     [&](const RaycastHit& h) {
                                       return std::find(inside.begin(), inside.end(), h.collider) != inside.end();
                                     }),
                      m.scratchHits.end());
  // The normal faces back along the motion, and is zero when there is no direction.
  for (Collider* c : inside) m.scratchHits.push_back(RaycastHit{c, Vec3(0), -d, 0});
  Impl::UniqueHits(m.scratchHits);
  int n = std::min(capacity, static_cast<int>(m.scratchHits.size()));
  std::copy_n(m.scratchHits.begin(), n, out);
  return n;
}

// Runs the sphere cast's machinery with the sweep off, so the answer is what gathers in `inside`.
int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t mask, QueryTriggers triggers, Collider** out,
                                int capacity) {
  Impl& m = *impl_;
  m.Flush();
  if (capacity <= 0 || !(radius > 0)) return 0;
  m.scratchHits.clear();
  m.scratchColliders.clear();
  FastSweep fs;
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
  m.AabbTest(ToBt(center - Vec3(radius)), ToBt(center + Vec3(radius)), mask, fs);
  auto& v = m.scratchColliders;
  // Sorting by id brings repeated pointers together, as std::unique needs, and gives a stable
  // order to the result.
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
  // Negative extents are mirrored and flat ones given a little thickness: (-2, 0, 1) becomes (2,
  // 0.0001, 1).
  btBoxShape box(ToBt(glm::max(glm::abs(halfExtents), Vec3(1e-4f))));
  // Bullet keeps the box's outer size when the margin changes, so contact is judged at the
  // requested faces.
  box.setMargin(0);
  m.scratchColliders.clear();
  m.Overlap(box, ToBt(center, rot), mask, HitsTriggers(triggers), m.scratchColliders);
  // Only the order is settled here; OverlapCb has already refused duplicates.
  std::sort(m.scratchColliders.begin(), m.scratchColliders.end(),
            [](Collider* a, Collider* b) { return a->instanceId() < b->instanceId(); });
  int n = std::min(capacity, static_cast<int>(m.scratchColliders.size()));
  std::copy_n(m.scratchColliders.begin(), n, out);
  return n;
}

}  // namespace engine
