#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/PrimitiveTests.h"

#include <algorithm>

// Ray fans (RayFan.h): many rays from one origin on sparse layers. Each ray must answer what a
// lone ray (PhysicsWorld::Raycast over the layer lists) answers, bit for bit: the same
// colliders are tested in the same order with the same expressions; what is skipped is only
// what a lone ray's box test would turn away.

namespace engine {

using physics_detail::Accept;
using physics_detail::FanEntry;
using physics_detail::FanTarget;
using physics_detail::FromBt;
using physics_detail::HitsTriggers;
using physics_detail::kMaxQueryDistance;
using physics_detail::kSparseProxies;
using physics_detail::Proxy;
using physics_detail::RayStartsInside;
using physics_detail::RayTarget;
using physics_detail::ToBt;
using physics_detail::TreeBox;

namespace {

// The signs of a direction's components as FanEntry::needs counts them.
uint32_t Heading(const Vec3& d) {
  return (d.x > 0 ? 1u : 0u) | (d.y > 0 ? 2u : 0u) | (d.z > 0 ? 4u : 0u) | (d.x < 0 ? 8u : 0u) | (d.y < 0 ? 16u : 0u) |
         (d.z < 0 ? 32u : 0u);
}

// Which headings a ray from `o` needs to enter the box [lo, hi]. The box test works with
// (bound - origin) / direction, a flat component counting as 1e18: a box more than 1e-6 beyond
// the origin on an axis is then out of reach (>= 1e12, queries end at 1e5) unless the ray
// heads that way, and a box on the other side lies behind.
uint32_t Needs(const Vec3& o, const btVector3& lo, const btVector3& hi) {
  constexpr float kGap = 1e-6f;
  uint32_t needs = 0;
  for (int i = 0; i < 3; ++i) {
    if (lo[i] - o[i] > kGap) needs |= 1u << i;
    if (hi[i] - o[i] < -kGap) needs |= 8u << i;
  }
  return needs;
}

}  // namespace

uint64_t PhysicsWorld::BeginRayFan(const Vec3& origin, float reach, uint32_t mask) {
  Impl& m = *impl_;
  m.Flush();
  m.fanId = ++m.fanCount;
  m.fanProxies.clear();
  m.fanTargets.clear();
  m.fanHeadingsKnown = 0;
  m.fanOrigin = origin;
  m.fanReach = reach;
  m.fanSparse = m.Sparse(mask);
  m.fanPrimitives = true;
  if (!m.fanSparse) return m.fanId;
  static_assert(kSparseProxies <= 64, "a fan's entries are listed in one 64-bit word per heading");
  // Every box a ray of the fan could enter lies within this one; the slack keeps rounding at
  // the far end from dropping a box a lone ray would still have tested.
  const float len = std::min(std::max(0.0f, reach), kMaxQueryDistance);
  const Vec3 slack(len * 1e-3f + 0.05f);
  const btDbvtVolume region = btDbvtVolume::FromMM(ToBt(origin - Vec3(len) - slack), ToBt(origin + Vec3(len) + slack));
  m.ForEachOnLayers(mask, [&](Proxy* p) {
    const btDbvtVolume* box = p->object ? TreeBox(*p->object) : nullptr;
    if (!box || !Intersect(*box, region)) return;
    // A lone ray's visit turns these away before any shape test.
    if (!(static_cast<uint32_t>(p->object->getBroadphaseHandle()->m_collisionFilterGroup) & mask)) return;
    if (!p->object->getUserPointer()) return;
    // A ray that starts inside a primitive hits it in no direction: a zone round the origin
    // drops out of the fan at once.
    const btCollisionShape* shape = p->object->getCollisionShape();
    const bool whole = p->type == Proxy::Type::Single ? shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE
                                                      : !p->compound && p->children.size() == 1;
    const Vec3 lo = FromBt(box->Mins()), hi = FromBt(box->Maxs());
    // Only an origin within the box (with slack against rounding) can lie inside the shape.
    const Vec3 pad(0.01f);
    const bool inBox = glm::all(glm::lessThanEqual(lo - pad, origin)) && glm::all(glm::lessThanEqual(origin, hi + pad));
    if (whole && inBox && RayStartsInside(origin, shape, p->object->getWorldTransform())) return;
    const Vec3 rel = (lo + hi) * 0.5f - origin;
    const float r = glm::length(hi - lo) * 0.5f * 1.001f + 1e-3f;
    FanEntry e{{box->Mins(), box->Maxs()}, p, rel, r, r * r};
    e.needs = Needs(origin, box->Mins(), box->Maxs());
    e.firstTarget = static_cast<uint32_t>(m.fanTargets.size());
    // The shapes in the order a lone ray's visit tests them.
    const btCollisionObject* obj = p->object.get();
    if (p->type == Proxy::Type::Single) {
      if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) m.fanPrimitives = false;
      m.fanTargets.push_back({obj, -1, p->collider, shape, false});
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      auto* compound = static_cast<const btCompoundShape*>(shape);
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        m.fanTargets.push_back({obj, i, p->children[static_cast<size_t>(i)], compound->getChildShape(i), false});
    } else if (p->children.size() == 1 && shape->getShapeType() != EMPTY_SHAPE_PROXYTYPE) {
      m.fanTargets.push_back({obj, -1, p->children[0], shape, false});
    }
    e.targets = static_cast<uint32_t>(m.fanTargets.size()) - e.firstTarget;
    m.fanProxies.push_back(e);
  });
  if (m.fanRays.size() < m.fanTargets.size()) m.fanRays.resize(m.fanTargets.size());
  return m.fanId;
}

int PhysicsWorld::RaycastFan(uint64_t fan, const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask,
                             QueryTriggers triggers, RaycastHit* out, int capacity, bool unit) {
  Impl& m = *impl_;
  m.Flush();
  if (m.FanHolds(fan, origin, maxDistance) && m.fanPrimitives && capacity > 0) {
    const Vec3 d = unit ? dir : math::Normalized(dir);
    if (d == Vec3(0) || !(maxDistance > 0)) return 0;
    return m.CastFanRay(d, maxDistance, mask, HitsTriggers(triggers), out, ++m.fanCalls) ? 1 : 0;
  }
  return m.CastRay(origin, dir, maxDistance, mask, triggers, true, out, capacity,
                   m.FanHolds(fan, origin, maxDistance) ? &m.fanProxies : nullptr, unit);
}

void PhysicsWorld::RaycastFanUnits(uint64_t fan, const Vec3& origin, const Vec3* units, int count, float maxDistance,
                                   uint32_t mask, QueryTriggers triggers, RaycastHit* out, bool* found) {
  Impl& m = *impl_;
  // Nothing can change the world between these rays: one look at it serves them all.
  m.Flush();
  const bool held = m.FanHolds(fan, origin, maxDistance) && m.fanPrimitives;
  const bool triggersToo = HitsTriggers(triggers);
  const uint64_t call = ++m.fanCalls;
  for (int k = 0; k < count; ++k) {
    const Vec3& d = units[k];
    if (!held) {
      found[k] = m.CastRay(origin, d, maxDistance, mask, triggers, true, &out[k], 1,
                           m.FanHolds(fan, origin, maxDistance) ? &m.fanProxies : nullptr, true) > 0;
      continue;
    }
    found[k] = d != Vec3(0) && maxDistance > 0 && m.CastFanRay(d, maxDistance, mask, triggersToo, &out[k], call);
  }
}

bool PhysicsWorld::Impl::FanHolds(uint64_t fan, const Vec3& origin, float maxDistance) const {
  // The fan's gathering holds for its own origin and reach only.
  return fan != 0 && fan == fanId && fanSparse && origin == fanOrigin && maxDistance <= fanReach;
}

// What CastRay does for a nearest hit over a fan's candidates, without the broadphase
// callbacks: the same box test against the same shrinking reach, the same shape tests against
// the same limit (the nearest fraction so far times the length), a later equal hit replacing
// an earlier one.
bool PhysicsWorld::Impl::CastFanRay(const Vec3& d, float maxDistance, uint32_t mask, bool triggersToo, RaycastHit* out,
                                    uint64_t call) {
  const Vec3& o = fanOrigin;
  const float len = std::min(maxDistance, kMaxQueryDistance);
  const btVector3 from = ToBt(o);
  btVector3 inverse;
  unsigned int signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = d[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / d[i];
    signs[i] = inverse[i] < 0.0f;
  }
  // The rays of a cone share a heading or two: the entries each can enter are listed once.
  const uint32_t heading = Heading(d);
  if (!(fanHeadingsKnown >> heading & 1)) {
    uint64_t entries = 0;
    for (size_t i = 0; i < fanProxies.size(); ++i)
      if (!(fanProxies[i].needs & ~heading)) entries |= uint64_t{1} << i;
    fanHeadingEntries[heading] = entries;
    fanHeadingsKnown |= uint64_t{1} << heading;
  }
  btScalar lambdaMax = len;
  float fraction = 1;
  bool found = false;
  for (uint64_t bits = fanHeadingEntries[heading]; bits; bits &= bits - 1) {
    const FanEntry& e = fanProxies[static_cast<size_t>(__builtin_ctzll(bits))];
    // A ray passing wide of a collider's sphere cannot enter its box: most of a fan's rays
    // pass wide of most of what lies within reach.
    const float along = glm::dot(e.rel, d);
    if (along < -e.r || along > len + e.r) continue;
    const Vec3 across = glm::cross(e.rel, d);  // no cancellation for far colliders
    if (glm::dot(across, across) > e.r2) continue;
    btScalar enter;
    if (!btRayAabb2(from, inverse, signs, e.bounds, enter, 0, lambdaMax)) continue;
    for (uint32_t k = e.firstTarget; k < e.firstTarget + e.targets; ++k) {
      FanTarget& target = fanTargets[k];
      if (target.acceptedIn != call) {
        target.accepted = Accept(target.collider, mask, triggersToo);
        target.acceptedIn = call;
      }
      if (!target.accepted) continue;
      RayTarget& ray = fanRays[k];
      if (!target.prepared) {
        const btTransform& xf = target.object->getWorldTransform();
        ray = target.child < 0
                  ? RayTarget::Prepare(o, target.shape, xf)
                  : RayTarget::Prepare(o, target.shape,
                                       xf * static_cast<const btCompoundShape*>(target.object->getCollisionShape())
                                                ->getChildTransform(target.child));
        target.prepared = true;
      }
      float t;
      Vec3 n;
      if (!ray.Hit(d, fraction * len, t, n)) continue;
      out->collider = target.collider;
      out->point = o + d * t;
      out->normal = n;
      out->distance = t;
      fraction = t / len;
      lambdaMax = t;
      found = true;
    }
  }
  return found;
}

}  // namespace engine
