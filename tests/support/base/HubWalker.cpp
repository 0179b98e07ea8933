/*
 * Steers the hero by stick, working out the direction anew on each pass from the body's current
 * position. The driver is kept between calls and remade when the joystick instance changes, while
 * holding_ tracks whether a finger is down.
 */
#include "tests/support/base/HubWalker.h"

#include "engine/core/Transform.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "tests/support/combat/StickDriver.h"

#include <glm/geometric.hpp>

namespace testing_support {

namespace {
constexpr float kStickPixels = 80;

bool HasControl() {
  game::JoystickControl* js = game::JoystickControl::Instance();
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  game::PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  return js && js->enableDrag && body && !body->IsLosingControl;
}
}  // namespace

HubWalker::HubWalker(TestWorld& world) : world_(world) {}
// Defined here, where StickDriver is complete, as its unique_ptr needs.
HubWalker::~HubWalker() = default;

bool HubWalker::UntilControl(double maxSeconds) {
  world_.Step();  // the hub takes the stick on its first frame
  // Seconds become frames at 60 a second, plus one: 0.5 gives 31.
  return world_.StepUntil(HasControl, static_cast<int>(maxSeconds * 60) + 1);
}

void HubWalker::LetGo() {
  if (holding_) stick_->LetGo();
  holding_ = false;
}

bool HubWalker::To(const engine::Vec3& goal, float within, double maxSeconds) {
  const double end = world_->time().time() + maxSeconds;
  while (world_->time().time() < end) {
    game::JoystickControl* js = game::JoystickControl::Instance();
    game::PlayerContainer* pc = game::PlayerContainer::Instance();
    engine::Transform* body = pc ? pc->ControlledPlayerTrans() : nullptr;
    // While control is away the finger is lifted first; later passes just step the world.
    if (!HasControl() || !body) {
      if (holding_) LetGo();
      else world_.Step();
      continue;
    }
    if (!stick_ || stickFor_ != js) {
      stick_ = std::make_unique<StickDriver>(world_, *js);
      stickFor_ = js;
      holding_ = false;
    }
    const engine::Vec3 at = body->position();
    engine::Vec2 d(goal.x - at.x, goal.z - at.z);
    const float len = glm::length(d);
    // Tested before the division below, so a body exactly on the goal never divides by zero.
    if (len <= within) {
      if (holding_) LetGo();
      return true;
    }
    if (!holding_) {
      stick_->Press(stick_->Center());
      holding_ = true;
    }
    // Full deflection at any distance: an offset of (3, 4) has length 5 and gives (48, 64) pixels.
    stick_->Move(stick_->Center() + d / len * kStickPixels);
  }
  LetGo();
  return false;
}

}  // namespace testing_support
