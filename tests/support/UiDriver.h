#pragma once
// Presses, releases and drags widgets by object path ("Common/CanvasTop/Dialog/OK") through
// the same input commands the window feeds, stepping the frames it needs. No renderer.
#include "engine/core/Math.h"
#include "tests/support/TestWorld.h"

#include <string_view>

namespace testing_support {

class UiDriver {
 public:
  explicit UiDriver(TestWorld& tw) : tw_(tw) {}

  // The screen point at the centre of the widget's rectangle; fails the test if not found.
  engine::Vec2 Center(std::string_view path);
  bool Exists(std::string_view path);

  // Each queues one command and steps one frame.
  void Down(std::string_view path, int touchId = 0);
  void Up(std::string_view path, int touchId = 0);
  void TouchDown(int touchId, engine::Vec2 screen);
  void TouchMove(int touchId, engine::Vec2 screen);
  void TouchUp(int touchId, engine::Vec2 screen);

  // Down and up at the widget's centre (two frames).
  void Click(std::string_view path, int touchId = 0);
  // Down at the centre, `steps` moves that add up to `delta` pixels, then up (steps + 2 frames).
  void Drag(std::string_view path, engine::Vec2 delta, int steps = 4, int touchId = 0);

 private:
  TestWorld& tw_;
  engine::Vec2 last_{0};
};

}  // namespace testing_support
