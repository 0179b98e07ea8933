/*
 * Reports a press when the first touch began this frame and the interface raycast misses it;
 * without an interface service such a touch counts as off the interface.
 */
#include "game/base/farm/FarmPointer.h"

#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace game {

bool FarmPointer::PressedOffInterface(engine::World& world) {
  const engine::Input* input = world.FindService<engine::Input>();
  if (!input || input->touchCount() == 0) return false;
  // The primary pointer is the first touch down.
  const engine::Touch& t = input->GetTouch(0);
  if (t.phase != engine::TouchPhase::Began) return false;
  const engine::UiSystem* ui = world.FindService<engine::UiSystem>();
  return !ui || !ui->Raycast(t.position);
}

}  // namespace game
