#pragma once
// Drives the scene's on-screen stick with touch commands, as a finger would: each call queues
// one command and runs one frame. Screen pixels, y up; a drag of (0, 80) from the stick's rest
// steers forward (+z).
//
//   StickDriver stick(*run, *game::JoystickControl::Instance());
//   stick.Hold({0, 80});   // press at the rest place, drag forward
//   stick.LetGo();
#include "engine/core/Math.h"
#include "game/combat/actor/JoystickControl.h"
#include "tests/support/TestWorld.h"

namespace testing_support {

class StickDriver {
 public:
  StickDriver(TestWorld& world, game::JoystickControl& stick) : world_(world), stick_(stick) {}

  // Where the pad rests, in screen pixels.
  engine::Vec2 Center();
  void Press(engine::Vec2 screen, int id = 0);
  void Move(engine::Vec2 screen, int id = 0);
  void Release(engine::Vec2 screen, int id = 0);
  // Presses at the rest place and drags by `delta` (past the drag threshold): two frames.
  void Hold(engine::Vec2 delta);
  // Lifts the finger where it is: one frame.
  void LetGo() { Release(last_); }
  // A finger is down on the stick (pressed here and not yet lifted).
  bool Held() const { return held_; }

 private:
  TestWorld& world_;
  game::JoystickControl& stick_;
  engine::Vec2 last_{0};
  bool held_ = false;
};

}  // namespace testing_support
