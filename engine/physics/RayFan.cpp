/*
 * Casts many rays from one origin by opening a fan in the current physics world once and passing
 * its id with each ray; when there is no current world, every cast is a miss.
 */
#include "engine/physics/RayFan.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

RayFan::RayFan(const Vec3& origin, float reach, uint32_t layerMask, QueryTriggers triggers)
    : world_(PhysicsWorld::Current()), origin_(origin), reach_(reach), mask_(layerMask), triggers_(triggers) {
  if (world_) id_ = world_->BeginRayFan(origin, reach, layerMask);
}

bool RayFan::Raycast(const Vec3& direction, RaycastHit& hit) const {
  return world_ && world_->RaycastFan(id_, origin_, direction, reach_, mask_, triggers_, &hit, 1) > 0;
}

bool RayFan::RaycastUnit(const Vec3& unit, RaycastHit& hit) const {
  return world_ && world_->RaycastFan(id_, origin_, unit, reach_, mask_, triggers_, &hit, 1, true) > 0;
}

}  // namespace engine
