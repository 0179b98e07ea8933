/*
 * Forwards queries to the PhysicsWorld of the current world and owns the layer collision matrix.
 * Without a current world, queries report nothing and setters that need a world do nothing. The
 * matrix, its version and the trigger default are one static state shared by all worlds. A matrix
 * edit only raises the version; each PhysicsWorld compares it with its own copy when it flushes
 * and then refreshes its filters.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <array>

namespace engine {
namespace {

// Row l of the matrix is the bit mask of the layers that l collides with. Both rows of a pair are
// edited together, which keeps the matrix symmetric.
struct Settings {
  std::array<uint32_t, 32> matrix;
  uint32_t version = 1;
  bool queriesHitTriggers = true;
  Settings() { Fill(); }
  void Fill() {
    for (int l = 0; l < 32; ++l) matrix[static_cast<size_t>(l)] = Layers::DefaultCollisionMask(l);
  }
};

Settings& S() {
  // Built on first use, so calls made during static initialization already find a filled matrix.
  static Settings s;
  return s;
}

bool ValidLayer(int l) { return l >= 0 && l < 32; }

}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  // A capacity of 1 with the flag set to true asks for the nearest hit only; RaycastNonAlloc
  // passes false to collect one hit per collider.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, true, &hit, 1) > 0;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

int Physics::RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int capacity,
                             float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->Raycast(origin, direction, maxDistance, layerMask, triggers, false, results, capacity) : 0;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggers triggers) {
  // The list is made at full size, filled in place and then cut to the count written, so 1024
  // results is the limit. The other list-returning queries work the same way.
  std::vector<RaycastHit> out(1024);
  out.resize(static_cast<size_t>(RaycastNonAlloc(origin, direction, out.data(), static_cast<int>(out.size()),
                                                 maxDistance, layerMask, triggers)));
  return out;
}

int Physics::SphereCastNonAlloc(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* results,
                                int capacity, float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->SphereCast(origin, radius, direction, maxDistance, layerMask, triggers, results, capacity) : 0;
}

std::vector<RaycastHit> Physics::SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> out(1024);
  out.resize(static_cast<size_t>(SphereCastNonAlloc(origin, radius, direction, out.data(),
                                                    static_cast<int>(out.size()), maxDistance, layerMask, triggers)));
  return out;
}

int Physics::OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results, int capacity,
                                   uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapSphere(center, radius, layerMask, triggers, results, capacity) : 0;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                              QueryTriggers triggers) {
  std::vector<Collider*> out(1024);
  out.resize(static_cast<size_t>(
      OverlapSphereNonAlloc(center, radius, out.data(), static_cast<int>(out.size()), layerMask, triggers)));
  return out;
}

int Physics::OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents, Collider** results, int capacity,
                                const Quat& orientation, uint32_t layerMask, QueryTriggers triggers) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w ? w->OverlapBox(center, halfExtents, orientation, layerMask, triggers, results, capacity) : 0;
}

std::vector<Collider*> Physics::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                                           uint32_t layerMask, QueryTriggers triggers) {
  std::vector<Collider*> out(1024);
  out.resize(static_cast<size_t>(OverlapBoxNonAlloc(center, halfExtents, out.data(), static_cast<int>(out.size()),
                                                    orientation, layerMask, triggers)));
  return out;
}

Vec3 Physics::ClosestPoint(const Vec3& point, const Collider& collider) { return collider.ClosestPoint(point); }

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Without a world this answers the default, and SetGravity has nowhere to keep its value.
  return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  // Layers index the rows and set the shift below, so both must lie in 0 to 31. Other values are
  // ignored.
  if (!ValidLayer(a) || !ValidLayer(b)) return;
  auto& m = S().matrix;
  uint32_t before = m[a];
  if (ignore) {
    // For layers 3 and 5, row 3 loses bit 5 and row 5 loses bit 3.
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  } else {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  }
  // Only row a is compared, so two different layers raise the version even if their bits were
  // already set this way. The cost is a filter refresh of every proxy at the next flush. A layer
  // paired with itself raises it only on a real change.
  if (m[a] != before || a != b) ++S().version;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // A layer out of range reads as not ignored, yet GetLayerCollisionMask answers an empty mask for
  // it.
  if (!ValidLayer(a) || !ValidLayer(b)) return false;
  return (S().matrix[a] & (1u << b)) == 0;
}

uint32_t Physics::GetLayerCollisionMask(int layer) { return ValidLayer(layer) ? S().matrix[layer] : 0; }

void Physics::ResetLayerCollisionMatrix() {
  S().Fill();
  ++S().version;
}

uint32_t Physics::layerMatrixVersion() { return S().version; }

}  // namespace engine
