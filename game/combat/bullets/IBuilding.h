#pragma once
// What bullets, weapons and rams ask of a destructible building. The building component
// implements it; hits find it among the struck collider's parents
// (collider.GetComponentInParent<IBuilding>()). None there: the break is skipped.
#include "engine/core/Math.h"

namespace game {

class IBuilding {
 public:
  virtual ~IBuilding() = default;
  // The whole building collapses at once when broken.
  virtual bool IsEasyBreak() const = 0;
  // In the Race mode, ramming it slows the race car.
  virtual bool IsSlowDown() const = 0;
  // Swaps the intact model for the broken one.
  virtual void ChangeToPartBuilding() = 0;
  // Swaps to the broken model, then knocks loose the shatter parts of this building that a
  // sphere of `radius` swept from `origin` along `direction` over `maxDistance` meets.
  virtual void ChangeToPartBuildingWithRayCast(const engine::Vec3& origin, float radius, const engine::Vec3& direction,
                                               float maxDistance, const engine::Vec3& force) = 0;
};

}  // namespace game
