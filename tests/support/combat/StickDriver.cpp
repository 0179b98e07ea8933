/*
 * Turns finger gestures into queued touch commands, stepping the world after each so that the
 * stick sees them in separate frames. `last_` remembers the finger's place for LetGo().
 */
#include "tests/support/combat/StickDriver.h"

#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace testing_support {

engine::Vec2 StickDriver::Center() {
  // Layout runs first, so that the pad's rectangle is current when it is converted.
  world_->Service<engine::UiSystem>().Layout();
  engine::Vec2 s(0);
  // Without a pad the result stays (0, 0).
  if (engine::RectTransform* pad = stick_.joystickBgRectTrans.Get()) pad->LocalToScreen(pad->rect().center(), s);
  return s;
}

void StickDriver::Press(engine::Vec2 p, int id) {
  last_ = p;
  held_ = true;
  world_->Service<engine::Input>().Queue(engine::InputCommand::Down(id, p));
  world_.Step();
}

void StickDriver::Move(engine::Vec2 p, int id) {
  last_ = p;
  world_->Service<engine::Input>().Queue(engine::InputCommand::Move(id, p));
  world_.Step();
}

void StickDriver::Release(engine::Vec2 p, int id) {
  last_ = p;
  held_ = false;
  world_->Service<engine::Input>().Queue(engine::InputCommand::Up(id, p));
  world_.Step();
}

void StickDriver::Hold(engine::Vec2 delta) {
  const engine::Vec2 c = Center();
  Press(c);
  Move(c + delta);
}

}  // namespace testing_support
