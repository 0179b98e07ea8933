#pragma once
// What a splash asks of a fragment of a broken building (on the "Shatter" layer). The
// fragment component implements it and runs the hit on itself, so the hit outlives the
// bullet that caused it.
#include "engine/core/Math.h"

namespace game {

class IShatterPart {
 public:
  virtual ~IShatterPart() = default;
  // Starts the fragment's own hit sequence: after `delayTime` it takes the hit at `hitPoint`,
  // pushed along `direction`.
  virtual void HitByRaycast(const engine::Vec3& hitPoint, const engine::Vec3& direction, float delayTime) = 0;
};

}  // namespace game
