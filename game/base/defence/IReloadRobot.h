#pragma once
// The reload robot as the defence sees it: how long it keeps working unattended (the
// offline bonus is capped by it, read before its Init) and its start before the first frame.
// Without a robot the keep time is kDefaultKeepTime.
namespace game {

class IReloadRobot {
 public:
  static constexpr int kDefaultKeepTime = 600;  // seconds
  virtual ~IReloadRobot() = default;
  virtual int KeepTime() const = 0;
  virtual void Init() = 0;
};

}  // namespace game
