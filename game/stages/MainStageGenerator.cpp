/*
 * Puts the game in Prepare first, then hands its own object to the stage manager as the new
 * stage's parent; without a manager no stage is built.
 */
#include "game/stages/MainStageGenerator.h"

#include "engine/core/SceneObject.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/MainStageManager.h"

namespace game {

static const bool kMainStageGeneratorReg = engine::RegisterComponent<MainStageGenerator>("MainStageGenerator");

void MainStageGenerator::Start() {
  DebugStage = false;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  if (MainStageManager* m = MainStageManager::Instance()) m->CreateStage(object());
}

}  // namespace game
