#pragma once
// Many rays from one origin, none longer than `reach`, on one mask (a vision cone): the
// colliders within reach are gathered once, so that each ray tests only those. Each Raycast
// answers exactly what Physics::Raycast would with the same arguments (nearest hit, its point,
// normal and distance, ties and triggers alike), also when the world changes under the fan:
// it then casts as a lone ray does. Use it within one stretch of code, not across frames.
//
//   const RayFan fan(eye, range, mask);
//   for (const Vec3& dir : dirs)
//     if (fan.Raycast(dir, hit)) ...
#include "engine/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {

class PhysicsWorld;

class RayFan {
 public:
  RayFan(const Vec3& origin, float reach, uint32_t layerMask = kAllLayers,
         QueryTriggers triggers = QueryTriggers::UseGlobal);
  RayFan(const RayFan&) = delete;
  RayFan& operator=(const RayFan&) = delete;

  // Nearest hit along `direction` from the fan's origin, up to the fan's reach.
  bool Raycast(const Vec3& direction, RaycastHit& hit) const;
  // The same, given `unit` = math::Normalized(direction): a caller whose rays repeat from frame
  // to frame keeps it instead of normalising again.
  bool RaycastUnit(const Vec3& unit, RaycastHit& hit) const;

 private:
  PhysicsWorld* world_;
  Vec3 origin_;
  float reach_;
  uint32_t mask_;
  QueryTriggers triggers_;
  uint64_t id_ = 0;  // the world's fan this one gathered (a later fan takes its place)
};

}  // namespace engine
