/*
 * Answers the effects system's rays with the first solid hit whose collider and object are still
 * active, and installs its factory during static initialization.
 */
#include "engine/physics/PhysicsFxCollision.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

IFxCollisionWorld* MakeForWorld(World& world) { return &world.Service<PhysicsFxCollision>(); }

const bool kInstalled = [] {
  FxCollisionDefault::factory() = &MakeForWorld;
  return true;
}();

}  // namespace

bool PhysicsFxCollision::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask,
                                 FxRayHit& hit) {
  (void)kInstalled;
  PhysicsWorld* physics = world_.FindService<PhysicsWorld>();
  if (!physics) return false;
  // Several hits are fetched because the nearest may belong to a destroyed or inactive object; the
  // loop then takes the next. If all 16 are skipped, the ray counts as a miss.
  RaycastHit hits[16];
  int n = physics->Raycast(origin, direction, maxDistance, mask, QueryTriggers::Ignore, false, hits, 16);
  for (int i = 0; i < n; ++i) {
    Collider* c = hits[i].collider;
    if (!c || c->destroyed() || !c->isActiveAndEnabled()) continue;
    SceneObject& o = c->object();
    if (o.destroyed() || !o.activeInHierarchy()) continue;
    hit.object = &o;
    hit.point = hits[i].point;
    hit.normal = hits[i].normal;
    hit.distance = hits[i].distance;
    return true;
  }
  return false;
}

}  // namespace engine
