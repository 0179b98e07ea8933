#pragma once
// A stage for the swallow: EnemyStage's level part, enemy container and recording stage
// services, plus the player side as a stage has it: the on-screen stick, the player
// container and the slime hero built from its prefab at the origin, facing +z. Enemies get
// their playable bodies from the shipped "Player_<role>" templates.
//
//   SwallowStage s;                              // "MainStage", Playing
//   EnemyBase* e = s.EnemyAt(8, 3);              // 8 degrees right of the hero's facing, 3 away
//   s.Activate();
//   s.stick.Hold({0, 80}); s.Step(); s.stick.LetGo();
//   s.hero->IsControl; s.container->KillEnemyCount();
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/hero/GloobPlayer.h"
#include "tests/support/combat/EnemyStage.h"
#include "tests/support/combat/StickDriver.h"

#include <memory>

namespace testing_support {

class SwallowStage : public EnemyStage {
 public:
  SwallowStage() : SwallowStage(Options{}) {}
  explicit SwallowStage(Options options);

  // An enemy `degrees` to the right of the hero's facing (negative: left), `distance` away on
  // the ground.
  game::EnemyBase* EnemyAt(float degrees, float distance, game::RoleType role = game::RoleType::Soldier, int hp = 10);
  // The body the player steers while one is taken over.
  game::PlayerBase* Slave() const { return players->SlavePlayer.Get(); }
  float TimeScale() { return engineWorld().time().timeScale(); }
  void Step(int frames = 1) { world().Step(frames); }
  void StepSeconds(double seconds) { world().StepSeconds(seconds); }

  game::PlayerContainer* players = nullptr;
  game::GloobPlayer* hero = nullptr;
  game::JoystickControl* joystick = nullptr;
  std::unique_ptr<StickDriver> driver;
  StickDriver& stick() { return *driver; }
};

}  // namespace testing_support
