#pragma once
// The reload robot as the defence sees it: how long it keeps working unattended (the
// offline bonus is capped by it, read before its Init), its start before the first frame,
// and the rounds it carries, which the depot fills and the towers empty.
// Without a robot the keep time is kDefaultKeepTime.
namespace engine {
class Transform;
}

namespace game {

class IReloadRobot {
 public:
  static constexpr int kDefaultKeepTime = 600;  // seconds
  virtual ~IReloadRobot() = default;
  virtual int KeepTime() const = 0;
  virtual void Init() = 0;
  virtual int AmmoCount() const { return 0; }
  // Sets the carried count and shows it on the robot's counter.
  virtual void SetAmmoCount(int) {}
  virtual int MaxAmmoCount() const { return 0; }
  // Where boxes to the robot fly and boxes from it leave; nullptr when it has no body.
  virtual engine::Transform* Body() { return nullptr; }
};

}  // namespace game
