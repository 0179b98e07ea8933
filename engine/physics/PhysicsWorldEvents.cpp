/*
 * Turns Bullet's contact points into ordered trigger and collision callbacks. Gather condenses the
 * manifolds into one Touch per collider pair, sorted by instance ids, then walks that list in step
 * with the pairs remembered from the previous run to decide what was entered, kept or left.
 * Deliver hands the resulting events to listeners on both sides. Because the remembered pairs are
 * what separates an enter from a stay, Gather belongs after a simulation step and before Deliver,
 * once per step.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/IPhysicsListener.h"
#include "engine/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <utility>

// Trigger and contact events: touching pairs gathered after each step, delivered in a
// repeatable order.

namespace engine {

using physics_detail::ColliderOf;
using physics_detail::Event;
using physics_detail::EventKind;
using physics_detail::FromBt;
using physics_detail::PairState;
using physics_detail::Proxy;
using physics_detail::Touch;

namespace {

// A pair that already touches keeps touching while Bullet keeps its manifold points (within
// its 2 cm breaking threshold); a new one needs a real overlap. This keeps resting contacts
// from flickering between enter and exit.
constexpr float kBreakingThreshold = 0.02f;

// Compares the first ids and falls back to the second on a tie: (3, 9) comes before (5, 1). The
// sort, the binary search and the walk over old pairs all rely on this same order.
bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 != a2 ? a1 < a2 : b1 < b2; }

template <class F>
void ForListeners(Collider* c, F&& f) {
  Rigidbody* rb = c->attachedRigidbody();
  // The second slot stays null when the body sits on the collider's own object, so its listeners
  // are not called twice.
  SceneObject* objs[2] = {&c->object(), rb && &rb->object() != &c->object() ? &rb->object() : nullptr};
  for (SceneObject* o : objs) {
    if (!o) continue;
    // Indexed, with the list fetched again each round, because a callback may add components and
    // invalidate iterators.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* comp = o->components()[i].get();
      if (comp->destroyed() || !comp->isActiveAndEnabled()) continue;
      if (auto* l = dynamic_cast<IPhysicsListener*>(comp)) f(*l);
    }
  }
}

// t.normal points from b towards a, so flipping it for b makes each side see a normal pointing at
// itself. With normal (0, 1, 0) and impulse 5, a receives (0, 5, 0) and b receives (0, -5, 0).
Collision MakeCollision(const Touch& t, Collider* self, Collider* other, bool selfIsA) {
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

}  // namespace

// Binary search, so v must be sorted by KeyLess. The result points into v and lasts only until v
// changes; an absent pair gives nullptr.
const PairState* PhysicsWorld::Impl::FindPair(const std::vector<PairState>& v, uint64_t a, uint64_t b) const {
  auto it = std::lower_bound(v.begin(), v.end(), std::make_pair(a, b), [](const PairState& s, const std::pair<uint64_t, uint64_t>& k) {
    return KeyLess(s.ida, s.idb, k.first, k.second);
  });
  if (it != v.end() && it->ida == a && it->idb == b) return &*it;
  return nullptr;
}

void PhysicsWorld::Impl::Gather() {
  touches.clear();
  int n = dispatcher->getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    int nc = m->getNumContacts();
    // Bullet keeps a manifold while the bounds overlap, even with no contact points.
    if (nc == 0) continue;
    auto* pa = static_cast<const Proxy*>(m->getBody0()->getUserPointer());
    auto* pb = static_cast<const Proxy*>(m->getBody1()->getUserPointer());
    if (!pa || !pb) continue;
    // One manifold can hold points of several collider pairs, so the search below covers just the
    // touches this manifold added.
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
        // The lower id becomes a; the normal flips along with the swap to keep pointing from b to
        // a.
        if (ca->instanceId() > cb->instanceId()) {
          std::swap(ca, cb);
          normal = -normal;
        }
        // Impulse and count start at 0 because the lines below add this first point too. Point and
        // normal stay those of the first point.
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
  // Compacts in place: equal keys are adjacent after the sort, so keys P, P, Q end as P, Q with w
  // = 2.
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
  // Advances through the old pairs that sort before (a, b), which are no longer touching. Only
  // trigger pairs yield an exit; collision pairs are dropped silently.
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
    // A pair whose trigger state flipped since the last step counts as new.
    bool was = prev && prev->trigger == trigger;
    // At a gap of 0.01 a known trigger pair stays, but a new one does not enter. A new collision
    // pair also counts when the solver applied an impulse across a small gap.
    bool touching = trigger ? (was ? t.minDist <= kBreakingThreshold : t.minDist <= 0)
                            : (was || t.minDist <= 0 || t.impulse > 0);
    // An old pair skipped here is not consumed, so a later flush treats it as left.
    if (!touching) continue;
    flushExitsBefore(t.ida, t.idb, false);
    if (prevAt < pairs.size() && pairs[prevAt].ida == t.ida && pairs[prevAt].idb == t.idb) {
      // The pair turned from trigger to solid: it exits as a trigger and then enters as a
      // collision.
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
  // Trigger exits, enters and stays, then collision enters; each in pair order. Placed by a
  // counting pass into kept storage: a stable sort would take a buffer every step.
  constexpr size_t kKinds = static_cast<size_t>(EventKind::CollisionEnter) + 1;
  // Holds counts first, then each kind's start offset: counts 2, 1, 0, 3 become 0, 2, 3, 3. The
  // enum's order is therefore the delivery order, and CollisionEnter has to stay last.
  size_t at[kKinds] = {};
  for (const Event& e : events) ++at[static_cast<size_t>(e.kind)];
  size_t kindsPresent = 0;
  for (size_t k = 0, start = 0; k < kKinds; ++k) {
    kindsPresent += at[k] != 0;
    const size_t n = at[k];
    at[k] = start;
    start += n;
  }
  // With a single kind, the events are already in pair order.
  if (kindsPresent < 2) return;
  eventsByKind.resize(events.size());
  for (Event& e : events) eventsByKind[at[static_cast<size_t>(e.kind)]++] = std::move(e);
  events.swap(eventsByKind);
  eventsByKind.clear();
}

void PhysicsWorld::Impl::Deliver() {
  if (events.empty()) return;
  delivering = true;
  std::vector<Event> list;
  // Callbacks run over a local list, so changes to events meanwhile cannot disturb the loop.
  list.swap(events);
  for (const Event& e : list) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? e.a.Get() : e.b.Get();
      Collider* other = side == 0 ? e.b.Get() : e.a.Get();
      // Checked for each side, since an earlier callback may have disabled or destroyed either
      // collider.
      if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
      Ref<Collider> otherRef = e.b;
      if (side == 1) otherRef = e.a;
      ForListeners(self, [&](IPhysicsListener& l) {
        // Resolved again per listener, because the previous one may have destroyed the other
        // collider.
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
  // Gives the storage back for the next step, unless events gained entries during delivery.
  if (events.empty()) events.swap(list);
  delivering = false;
}

}  // namespace engine
