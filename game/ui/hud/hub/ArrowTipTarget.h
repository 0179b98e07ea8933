#pragma once
// A hub building as the guide arrow sees it: whether it wants the arrow, and the point the
// arrow aims at. The hub's buildings implement it on their scene objects.
namespace engine {
class Transform;
}

namespace game {

class IArrowTipTarget {
 public:
  virtual ~IArrowTipTarget() = default;
  virtual bool NeedShowTip() const = 0;
  // nullptr: the building's own transform.
  virtual engine::Transform* tipArrowPoint() const = 0;
};

}  // namespace game
