#include "game/framework/loading/LoadingBlankScene.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<LoadingBlankScene>("LoadingBlankScene");
}

void LoadingBlankScene::Start() {
  engine::Log::Info("Loading Blank Scene: release resources.");
  // The old scene is gone, so what only it used is held by the cache alone.
  world().resources().UnloadUnusedAssets();
}

}  // namespace game
