/*
 * Starts a race in a harness world, then gets the hero into a car and waits for it to cover
 * distance. The constructor must save the level and run the hook before loading the scene.
 * TakeCar() goes before DriveTo(), and both poll the controlled body after the load, with car()
 * telling whether that body is a race car yet.
 */
#include "tests/support/combat/RaceRun.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/stages/modes/race/RacingPanel.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/combat/StickDriver.h"

namespace testing_support {

RaceRun::RaceRun(int level, TestWorldOptions options, const std::function<void()>& beforeLoad) {
  if (level > 0) game.store().SetInt(game::RaceStageManager::kStageLevelKey, level);
  run = game.NewRun(options);
  if (beforeLoad) beforeLoad();
  run->LoadScene("Race");
  run->Step();
}

game::PlayerContainer* RaceRun::players() const { return game::PlayerContainer::Instance(); }

game::PlayerBase* RaceRun::hero() const {
  game::PlayerContainer* pc = players();
  return pc ? pc->MasterPlayer.Get() : nullptr;
}

game::RacePlayer* RaceRun::car() const {
  game::PlayerContainer* pc = players();
  // The cast fails while the hero is on foot, so null also means that no car has been taken.
  return pc ? dynamic_cast<game::RacePlayer*>(pc->ControlledPlayerBase.Get()) : nullptr;
}

game::RacingPanel* RaceRun::panel() const {
  // Returns the first panel found, inactive ones included.
  for (game::RacingPanel* p : run->world().FindObjectsOfType<game::RacingPanel>(true)) return p;
  return nullptr;
}

game::LevelPart* RaceRun::Part(const std::string& name) const {
  game::RaceStageGenerator* g = generator();
  if (!g) return nullptr;
  for (game::LevelPart* p : g->object().GetComponentsInChildren<game::LevelPart>(true))
    if (p->object().name() == name) return p;
  return nullptr;
}

bool RaceRun::TakeCar() {
  game::JoystickControl* js = game::JoystickControl::Instance();
  if (!js) return false;
  StickDriver stick(*run, *js);
  stick.Hold({0, 120});
  // The limit is in frames: 20 * 60 = 1200, or 20 s at 60 a second. The stick is released below on
  // a timeout too.
  const bool taken = run->StepUntil([this] { return car() != nullptr; }, 20 * 60);
  stick.LetGo();
  return taken;
}

bool RaceRun::DriveTo(float z, double maxSeconds) {
  // No stick input is given here. The seconds are turned into whole frames: 60 s at 1/60 s a frame
  // gives about 3600.
  return run->StepUntil(
      [this, z] {
        game::PlayerBase* body = players() ? players()->ControlledPlayerBase.Get() : nullptr;
        return body && body->transform().position().z >= z;
      },
      static_cast<int>(maxSeconds / run->frameSeconds()));
}

}  // namespace testing_support
