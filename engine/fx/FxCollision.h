#pragma once
// What particles ask the physics world: the first collider a segment hits within a layer mask.
// The physics module implements this and installs it as the default of every world's effects
// system; tests may set a fake instead. Without one, particles pass through.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace engine {

class SceneObject;
class World;

struct FxRayHit {
  SceneObject* object = nullptr;  // the collider's object
  Vec3 point{0};
  Vec3 normal{0, 1, 0};
  float distance = 0;
};

class IFxCollisionWorld {
 public:
  virtual ~IFxCollisionWorld() = default;
  // The nearest hit along `direction` (unit length) within maxDistance, on layers in `mask`.
  virtual bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t mask, FxRayHit& hit) = 0;
};

// The collision world a new effects system starts with (set once, by the physics module).
class FxCollisionDefault {
 public:
  using Factory = IFxCollisionWorld* (*)(World&);
  static Factory& factory() {
    static Factory f = nullptr;
    return f;
  }
};

}  // namespace engine
