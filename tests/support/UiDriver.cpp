/*
 * Turns widget paths into screen points and sends touches there through the world's input queue.
 * Each touch is queued and followed by one frame, so its effects can be read when the call
 * returns.
 */
#include "tests/support/UiDriver.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace testing_support {

bool UiDriver::Exists(std::string_view path) { return tw_->Find(path) != nullptr; }

engine::Vec2 UiDriver::Center(std::string_view path) {
  // Sizes or positions changed since the last frame must be settled before the centre is read.
  tw_->Service<engine::UiSystem>().Layout();
  engine::SceneObject* o = tw_->Find(path);
  EXPECT_NE(o, nullptr) << "no active widget at " << path;
  // EXPECT does not stop the test, so callers get (-1, -1).
  if (!o) return engine::Vec2(-1);
  auto* rt = o->GetComponent<engine::RectTransform>();
  EXPECT_NE(rt, nullptr) << path << " has no RectTransform";
  if (!rt) return engine::Vec2(-1);
  engine::Vec2 s;
  EXPECT_TRUE(rt->LocalToScreen(rt->rect().center(), s)) << path << " is not on a canvas";
  return s;
}

void UiDriver::TouchDown(int id, engine::Vec2 p) {
  tw_->Service<engine::Input>().Queue(engine::InputCommand::Down(id, p));
  last_ = p;
  tw_.Step();
}
void UiDriver::TouchMove(int id, engine::Vec2 p) {
  tw_->Service<engine::Input>().Queue(engine::InputCommand::Move(id, p));
  last_ = p;
  tw_.Step();
}
void UiDriver::TouchUp(int id, engine::Vec2 p) {
  tw_->Service<engine::Input>().Queue(engine::InputCommand::Up(id, p));
  last_ = p;
  tw_.Step();
}

void UiDriver::Down(std::string_view path, int id) { TouchDown(id, Center(path)); }
void UiDriver::Up(std::string_view path, int id) { TouchUp(id, Center(path)); }

void UiDriver::Click(std::string_view path, int id) {
  // Found once: a widget that moves when pressed is still released at the original point.
  engine::Vec2 c = Center(path);
  TouchDown(id, c);
  TouchUp(id, c);
}

void UiDriver::Drag(std::string_view path, engine::Vec2 delta, int steps, int id) {
  engine::Vec2 c = Center(path);
  TouchDown(id, c);
  // At least one move, which also avoids dividing by zero.
  if (steps < 1) steps = 1;
  // Each point is measured from the start, so rounding does not add up: a delta of 40 in 4 steps
  // gives 10, 20, 30, 40.
  for (int i = 1; i <= steps; ++i) TouchMove(id, c + delta * (static_cast<float>(i) / static_cast<float>(steps)));
  TouchUp(id, c + delta);
}

}  // namespace testing_support
