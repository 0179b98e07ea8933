#pragma once
// Private to engine/physics: the Bullet simulation behind PhysicsWorld. Its members live with
// their concern: the registry of colliders and bodies and the Bullet objects built for them
// (PhysicsWorld.cpp), syncing and stepping (PhysicsWorldStep.cpp), trigger and contact events
// (PhysicsWorldEvents.cpp), queries (PhysicsWorldQueries.cpp).
#include "engine/core/Layers.h"
#include "engine/physics/BulletBridge.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveTests.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

namespace physics_detail {

// Colliders of one body never touch each other, and the layer matrix decides the rest.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// One touching pair of colliders after a step, a before b by instance id.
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

// A collider within a ray fan's reach: its proxy and the sphere round its broadphase box, from
// the fan's origin, with slack so that the sphere test never drops a box the box test takes.
struct FanEntry {
  btVector3 bounds[2];  // the box (it holds while the fan does)
  Proxy* proxy;
  Vec3 rel;     // sphere centre - origin
  float r, r2;  // radius and radius² with slack
  // Direction signs a ray needs to enter the box at all (bit i: +axis i, bit 3 + i: -axis i):
  // a box wholly on one side of the origin is met only by rays heading that way.
  uint32_t needs = 0;
  uint32_t firstTarget = 0, targets = 0;  // its shapes in the fan's targets
};

// One shape a fan's ray can hit, in the order a lone ray tests them; what depends on the
// fan's origin alone is worked out the first time a ray of the fan reaches it (into the
// fan's rays at the same index).
struct FanTarget {
  const btCollisionObject* object;
  int child;  // the compound child, or -1 for the object's own shape
  Collider* collider;
  const btCollisionShape* shape;
  bool prepared;
  // Whether the query of `acceptedIn` takes this shape's collider: rays cast together in one
  // call see one world, so the first ray's answer serves them all.
  bool accepted = false;
  uint64_t acceptedIn = 0;
};

// Whether a query with these trigger options reports triggers.
inline bool HitsTriggers(QueryTriggers t) {
  return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && Physics::queriesHitTriggers());
}

inline bool Accept(const Collider* c, uint32_t mask, bool triggers) {
  // The collider's layer is its object's (Collider::layer), read here without the call.
  return c && Layers::InMask(c->object().layer(), mask) && (triggers || !c->isTrigger());
}

// The box the broadphase tree holds for a proxy (what its own walk would test).
inline const btDbvtVolume* TreeBox(const btCollisionObject& obj) {
  const auto* bp = static_cast<const btDbvtProxy*>(obj.getBroadphaseHandle());
  return bp && bp->leaf ? &bp->leaf->volume : nullptr;
}

// Queries reach no farther than this.
constexpr float kMaxQueryDistance = 1.0e5f;
// Up to this many proxies on a query's layers, testing each one's box beats walking the tree.
constexpr size_t kSparseProxies = 32;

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

// The collider behind a Bullet object; `index` picks a body's compound child.
inline Collider* ColliderOf(const Proxy* p, int index) {
  if (!p) return nullptr;
  if (p->type == Proxy::Type::Single) return p->collider;
  if (index < 0 || static_cast<size_t>(index) >= p->children.size()) return p->children.size() == 1 ? p->children[0] : nullptr;
  return p->children[static_cast<size_t>(index)];
}

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  using Proxy = physics_detail::Proxy;

  World& world;
  Vec3 gravity{0, -9.81f, 0};
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<physics_detail::SteppedWorld> dyn;
  physics_detail::PairFilter filter;

  std::vector<Collider*> colliders;  // registered (enabled) colliders
  std::vector<Rigidbody*> bodies;    // registered bodies
  std::vector<Collider*> pendingColliders;
  std::vector<Rigidbody*> pendingBodies;
  std::vector<Proxy*> proxies;       // owned
  // Proxies come and go with every collider switched on or off (a melee weapon's hit box at
  // each swing) and every new object: one that went is kept, emptied, with its lists' room.
  std::vector<std::unique_ptr<Proxy>> spareProxies;
  // Proxies by the layers of their group (a proxy of several layers is in each list), so that
  // queries on sparse layers skip the broadphase tree.
  std::array<std::vector<Proxy*>, 32> byLayer;
  uint32_t matrixVersion = 0;

  std::vector<physics_detail::PairState> pairs;  // touching last step, sorted by key
  std::vector<physics_detail::PairState> nextPairs;
  std::vector<physics_detail::Touch> touches;
  std::vector<physics_detail::Event> events;
  std::vector<physics_detail::Event> eventsByKind;  // kept storage for ordering `events`
  // The latest ray fan's colliders within reach, in the order a lone ray visits them, and
  // their shapes; fanId 0 when none holds (anything built, removed, moved or stepped since).
  std::vector<physics_detail::FanEntry> fanProxies;
  std::vector<physics_detail::FanTarget> fanTargets;
  std::vector<physics_detail::RayTarget> fanRays;  // grows only; valid where prepared
  // Per heading (FanEntry::needs' bits), the entries a ray so headed can enter, once asked.
  std::array<uint64_t, 64> fanHeadingEntries{};
  uint64_t fanHeadingsKnown = 0;
  uint64_t fanId = 0, fanCount = 0;
  Vec3 fanOrigin{0};
  float fanReach = 0;
  bool fanSparse = false;
  bool fanPrimitives = false;  // every shape in the fan is a primitive (no mesh)
  std::vector<RaycastHit> scratchHits;
  std::vector<Collider*> scratchColliders;
  bool delivering = false;

  explicit Impl(World& w);
  ~Impl();

  // ---- the Bullet world and the registry (PhysicsWorld.cpp) ----
  void CreateWorld();
  void DestroyWorld();
  Proxy* NewProxy();
  void RecycleProxy(Proxy* p);
  void DestroyAllProxies();
  void MarkCollider(Collider* c);
  void MarkBody(Rigidbody* b);
  void DestroyProxy(Proxy* p);
  void DetachCollider(Collider* c);
  Rigidbody* FindBody(Collider* c);
  void ForgetPairs(Collider* c);
  // Builds what was marked since the last call.
  void Flush();
  void ResolveCollider(Collider* c);
  std::unique_ptr<btCollisionShape> MakePrimitive(const Collider& c, const Vec3& scale);
  // World pose of a collider's shape: its transform moved by the scaled centre.
  static void ShapePose(const Collider& c, Vec3& pos, Quat& rot);
  void RefreshFilter(Proxy* p);
  void AddObject(Proxy* p, uint32_t group, bool rigid);
  // Moves `p` between the layer lists for its new group.
  void SetGroup(Proxy* p, uint32_t group);
  Proxy* CreateSingle(Collider* c, Rigidbody* follow);
  void BuildBody(Rigidbody* b);
  // Gravity, constraints: what can change without rebuilding.
  void ApplyProperties(Proxy* p);

  // ---- syncing and stepping (PhysicsWorldStep.cpp) ----
  void SyncSingle(Proxy* p, bool updateAabb);
  void PreStepBody(Proxy* p, float dt, bool stepping);
  void PostStepBody(Proxy* p);
  // Shapes are built at their object's scale; a scale change rebuilds them.
  void CheckScales();
  // Colliders on child objects that moved relative to their body (an arm swinging).
  void MoveChildren(Proxy* p);
  void Sync(bool stepping, float dt);
  void Step(float dt);

  // ---- trigger and contact events (PhysicsWorldEvents.cpp) ----
  const physics_detail::PairState* FindPair(const std::vector<physics_detail::PairState>& v, uint64_t a,
                                            uint64_t b) const;
  // Touching pairs of the last step into `pairs` and the events they make.
  void Gather();
  void Deliver();

  // ---- queries (PhysicsWorldQueries.cpp) ----
  static void SortHits(std::vector<RaycastHit>& hits);
  // One hit per collider: the nearest.
  static void UniqueHits(std::vector<RaycastHit>& hits);
  // One ray; over `candidates` (in their order) instead of the layer lists when given. `unit`:
  // `dir` is math::Normalized's answer already.
  int CastRay(const Vec3& origin, const Vec3& dir, float maxDistance, uint32_t mask, QueryTriggers triggers,
              bool nearestOnly, RaycastHit* out, int capacity,
              const std::vector<physics_detail::FanEntry>* candidates, bool unit = false);
  // Whether fan `fan` is the latest and was gathered for this origin and reach.
  bool FanHolds(uint64_t fan, const Vec3& origin, float maxDistance) const;
  // The nearest hit of one ray (unit direction d) of the latest fan, over the fan's primitives
  // (PhysicsWorldFan.cpp).
  // `call` names the batch of rays the ray belongs to (a new one for each lone ray).
  bool CastFanRay(const Vec3& d, float maxDistance, uint32_t mask, bool triggersToo, RaycastHit* out, uint64_t call);
  uint64_t fanCalls = 0;  // batches of fan rays cast so far
  void Overlap(btCollisionShape& shape, const btTransform& at, uint32_t mask, bool triggers, std::vector<Collider*>& out);
  // Whether so few proxies lie on the layers of `mask` that testing each beats the tree.
  bool Sparse(uint32_t mask) const;
  // The broadphase's box test, over the layer lists when the mask is sparse.
  void AabbTest(const btVector3& lo, const btVector3& hi, uint32_t mask, btBroadphaseAabbCallback& cb);
  // Calls `visit` once for each proxy on the layers of `mask`.
  template <typename F>
  void ForEachOnLayers(uint32_t mask, F&& visit) const {
    for (uint32_t bits = mask; bits; bits &= bits - 1) {
      const int layer = __builtin_ctz(bits);
      const uint32_t lower = mask & ((1u << layer) - 1u);
      // A proxy of several of these layers is visited at the lowest of them.
      for (Proxy* p : byLayer[static_cast<size_t>(layer)])
        if (!(p->group & lower)) visit(p);
    }
  }
};

}  // namespace engine
