/*
 * Starts a main stage in a harness world and gives tests lookups into it. The constructor saves
 * the level, creates the run, loads the scene and steps one frame; the lookups then read the live
 * singletons, so they return null or an empty list when those are absent. Land() comes before
 * steering, since the stick is disabled during the landing.
 */
#include "tests/support/combat/MainStageRun.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"

namespace testing_support {

MainStageRun::MainStageRun(int level, TestWorldOptions options) {
  // Saved before the scene loads, so that the stage is built for this level.
  if (level > 0) game.store().SetInt(game::MainStageManager::kStageLevelKey, level);
  run = game.NewRun(options);
  run->LoadScene("MainStage");
  run->Step();
}

game::PlayerContainer* MainStageRun::players() const { return game::PlayerContainer::Instance(); }

game::PlayerBase* MainStageRun::hero() const {
  game::PlayerContainer* pc = players();
  return pc ? pc->MasterPlayer.Get() : nullptr;
}

std::vector<game::LevelPart*> MainStageRun::Parts() const {
  std::vector<game::LevelPart*> out;
  if (game::MainStageManager* m = manager())
    for (const auto& ref : m->levelParts)
      if (game::LevelPart* p = ref.Get()) out.push_back(p);
  return out;
}

game::LevelPart* MainStageRun::Part(const std::string& name) const {
  for (game::LevelPart* p : Parts())
    if (p->object().name() == name) return p;
  return nullptr;
}

bool MainStageRun::Land() {
  // The rocket takes the stick away on its first frame and gives it back once it has landed.
  run->StepSeconds(0.5);
  // The half second above keeps a stick that is still enabled at the start from counting as
  // landed. The limit is in frames: 600 at 60 a second is 10 s.
  return run->StepUntil(
      [] {
        game::JoystickControl* js = game::JoystickControl::Instance();
        return js && js->enableDrag;
      },
      600);
}

void MainStageRun::PlaceHero(const engine::Vec3& position) {
  game::PlayerContainer* pc = players();
  // Moves the controlled body, which need not be the hero that hero() returns.
  game::PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr;
  if (!body) return;
  body->transform().SetPosition(position);
  if (auto* rb = body->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(position);
    rb->SetVelocity(engine::Vec3(0));
  }
  engine::Physics::SyncTransforms();
}

}  // namespace testing_support
