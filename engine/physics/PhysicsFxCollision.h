#pragma once
// The effects system's collision world over this world's physics: particles stop at the
// nearest solid collider on their layers (triggers do not stop them). Colliders whose object
// reads as destroyed or inactive are passed through, as they leave the world at the frame's
// end. Installed on every world's FxSystem when the effects system is created.
#include "engine/core/World.h"
#include "engine/fx/FxCollision.h"

namespace engine {

class PhysicsFxCollision : public WorldService, public IFxCollisionWorld {
 public:
  explicit PhysicsFxCollision(World& world) : world_(world) {}
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, FxRayHit& hit) override;

 private:
  World& world_;
};

}  // namespace engine
