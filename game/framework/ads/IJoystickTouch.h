#pragma once
// What the advertisement manager needs of the joystick: dropping the finger that is on it
// when an advertisement takes the screen. The joystick component implements it.
namespace game {

class IJoystickTouch {
 public:
  virtual ~IJoystickTouch() = default;
  virtual void CancelTouch() = 0;
};

}  // namespace game
