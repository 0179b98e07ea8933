/*
 * Adds the player side to an EnemyStage world and places enemies around the origin. The joystick
 * canvas is created before its instance is read, and the container before the hero that hangs
 * under it; driver stays empty without a joystick, so stick() needs one.
 */
#include "tests/support/combat/SwallowStage.h"

#include "engine/input/Input.h"
#include "engine/core/World.h"

#include <cmath>

namespace testing_support {

SwallowStage::SwallowStage(Options options) : EnemyStage(options) {
  engine::World& w = engineWorld();
  w.Service<engine::Input>().SetMultiTouchEnabled(true);
  w.Instantiate("UI/Prefabs/JoystickCanvas");
  joystick = game::JoystickControl::Instance();
  players = w.CreateObject("PlayerContainer")->AddComponent<game::PlayerContainer>();
  engine::SceneObject* root = w.Instantiate("Prefabs/AllItem/Player/Player_Gooler", &players->transform());
  hero = root ? root->GetComponentInChildren<game::GloobPlayer>(true) : nullptr;
  if (joystick) driver = std::make_unique<StickDriver>(world(), *joystick);
  Step();
}

game::EnemyBase* SwallowStage::EnemyAt(float degrees, float distance, game::RoleType role, int hp) {
  // The angle runs from +z towards +x: 90 degrees at distance 3 gives (3, 0, 0).
  const float a = degrees * engine::math::kDeg2Rad;
  EnemyOptions o;
  o.role = role;
  o.hp = hp;
  o.position = {std::sin(a) * distance, 0, std::cos(a) * distance};
  return AddEnemy(o);
}

}  // namespace testing_support
