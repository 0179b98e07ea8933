#pragma once
// Static physics queries on the current world's physics (World::Current()), and the layer
// collision matrix.
//
// Order of results: every query sorts by distance (ascending) and then by creation order of
// the collider (instanceId). Overlaps have no distance and come in creation order. When a
// caller buffer is too small the nearest results are kept and the rest dropped.
//
// Queries see the poses of the last physics step, plus colliders added or rebuilt since
// (those are placed where their transform is now). Call SyncTransforms() to push transforms
// moved since the last step before querying.
#include "engine/physics/PhysicsTypes.h"

#include <vector>

namespace engine {

class Physics {
 public:
  // Nearest hit along the ray, up to maxDistance.
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider the ray crosses (once each, at its nearest hit) into `results`;
  // answers how many were written.
  static int RaycastNonAlloc(const Vec3& origin, const Vec3& direction, RaycastHit* results, int capacity,
                             float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                             QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                            uint32_t layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A sphere of `radius` swept from `origin` along `direction`. Colliders the sphere starts
  // inside of are reported first, with distance 0 and point (0, 0, 0).
  static int SphereCastNonAlloc(const Vec3& origin, float radius, const Vec3& direction, RaycastHit* results,
                                int capacity, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<RaycastHit> SphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                               float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                               QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Colliders touching or inside the sphere / box.
  static int OverlapSphereNonAlloc(const Vec3& center, float radius, Collider** results, int capacity,
                                   uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);
  static int OverlapBoxNonAlloc(const Vec3& center, const Vec3& halfExtents, Collider** results, int capacity,
                                const Quat& orientation = Quat(1, 0, 0, 0), uint32_t layerMask = kAllLayers,
                                QueryTriggers triggers = QueryTriggers::UseGlobal);
  static std::vector<Collider*> OverlapBox(const Vec3& center, const Vec3& halfExtents,
                                           const Quat& orientation = Quat(1, 0, 0, 0),
                                           uint32_t layerMask = kAllLayers,
                                           QueryTriggers triggers = QueryTriggers::UseGlobal);
  // The point on `collider` nearest to `point` (the point itself when inside).
  static Vec3 ClosestPoint(const Vec3& point, const Collider& collider);

  // Pushes transforms moved since the last step to the physics world.
  static void SyncTransforms();

  // Gravity of the current world, m/s². Default (0, -9.81, 0).
  static Vec3 gravity();
  static void SetGravity(const Vec3& g);

  // Whether queries with QueryTriggers::UseGlobal report triggers. Default true.
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The 32 x 32 layer collision matrix (symmetric; starts as Layers::DefaultCollisionMask:
  // every pair collides but the corpse layers). It decides which colliders touch, and so
  // which contacts and trigger callbacks happen.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Layers that `layer` collides with.
  static uint32_t GetLayerCollisionMask(int layer);
  // Back to the project's matrix.
  static void ResetLayerCollisionMatrix();
  // Bumped on every matrix change, so worlds know to refresh their filters.
  static uint32_t layerMatrixVersion();
};

}  // namespace engine
