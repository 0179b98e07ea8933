#pragma once
// What bullets and rams ask of the race car of the Race mode. The race car component
// implements it; a race weapon hands it to its bullets, a ram finds it on its own object.
#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace game {

class IRacePlayer {
 public:
  enum class StrikeType : int { Enemy = 0, Breakable = 1, AddSpeed = 2 };

  virtual ~IRacePlayer() = default;
  virtual float NowSpeed() const = 0;                  // current speed, m/s
  virtual engine::Vec3 VelocityForward() const = 0;    // direction of travel
  // AddSpeed starts a boost; Breakable slows the car; a positive `score` is added to the race
  // and shown above `point` (which may be none when the score is 0).
  virtual void Strike(StrikeType strikeType, int score, engine::Transform* point) = 0;
};

}  // namespace game
