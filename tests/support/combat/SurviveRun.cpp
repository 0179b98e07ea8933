/*
 * Starts a survive run in a harness world and walks the hero into the arena. The constructor needs
 * the run before it can set the day, and sets the day before the scene loads. EnterArena() then
 * holds the stick forward until the manager reports that survival has begun, and the lookups
 * search the loaded scene, inactive objects included.
 */
#include "tests/support/combat/SurviveRun.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/survive/SurvivePanel.h"
#include "game/stages/modes/survive/SurviveStageGenerator.h"
#include "game/stages/modes/survive/SurviveSuccessPanel.h"
#include "game/stages/parts/LevelPart.h"
#include "tests/support/combat/StickDriver.h"

namespace testing_support {

SurviveRun::SurviveRun(int day, TestWorldOptions options, const std::function<void()>& beforeLoad) {
  run = game.NewRun(options);
  // Without a GameManager the day is left unset. The hook runs afterwards, so it can still change
  // the day.
  if (game::GameManager* gm = game::GameManager::Instance()) gm->playDay = day;
  if (beforeLoad) beforeLoad();
  run->LoadScene("SurviveStage");
  run->Step();
}

game::PlayerBase* SurviveRun::hero() const {
  game::PlayerContainer* pc = game::PlayerContainer::Instance();
  return pc ? pc->MasterPlayer.Get() : nullptr;
}

game::SurvivePanel* SurviveRun::hud() const {
  // Returns the first match, or null when the scene has none.
  for (game::SurvivePanel* p : run->world().FindObjectsOfType<game::SurvivePanel>(true)) return p;
  return nullptr;
}

game::SurviveSuccessPanel* SurviveRun::panel() const {
  for (game::SurviveSuccessPanel* p : run->world().FindObjectsOfType<game::SurviveSuccessPanel>(true)) return p;
  return nullptr;
}

game::LevelPart* SurviveRun::Part(const std::string& name) const {
  for (game::SurviveStageGenerator* g : run->world().FindObjectsOfType<game::SurviveStageGenerator>(true))
    for (game::LevelPart* p : g->object().GetComponentsInChildren<game::LevelPart>(true))
      if (p->object().name() == name) return p;
  return nullptr;
}

bool SurviveRun::EnterArena() {
  game::JoystickControl* js = game::JoystickControl::Instance();
  if (!js) return false;
  StickDriver stick(*run, *js);
  stick.Hold({0, 120});
  // The manager is fetched anew on each check, so it may appear late. The limit is 1200 frames, 20
  // s at 60 a second.
  const bool in = run->StepUntil([this] { return manager() && manager()->IsInSurvive; }, 20 * 60);
  // Lifted on success and on timeout, so the hero is not left walking; this takes one more frame.
  stick.LetGo();
  return in;
}

}  // namespace testing_support
