/*
 * Moves the game to Prepare and has the Survive manager build the arena for its current level
 * below this object. TestStage is independent of that: it tries to load each row's stage object
 * and counts failures, without placing anything in the scene.
 */
#include "game/stages/modes/survive/SurviveStageGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/survive/SurviveStageManager.h"

namespace game {

static const bool kSurviveStageGeneratorReg = engine::RegisterComponent<SurviveStageGenerator>("SurviveStageGenerator");

void SurviveStageGenerator::Start() {
  // Overrides whatever value the scene stored for this field.
  DebugStage = false;
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  if (SurviveStageManager* m = SurviveStageManager::Instance()) m->CreateStage(object());
}

int SurviveStageGenerator::TestStage() {
  int missing = 0;
  for (const SurviveTemplate& row : SurviveTemplate::Dic()) {
    // The folder and the prefab name are joined without a separator, so the row's path must bring
    // its own trailing slash.
    if (world().resources().LoadJson(row.path + row.prefab)) continue;
    engine::Log::Error("{} {}{}is null", row.key, row.path, row.prefab);
    ++missing;
  }
  return missing;
}

}  // namespace game
