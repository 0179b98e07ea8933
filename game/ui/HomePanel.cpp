#include "game/ui/HomePanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/framework/GameManager.h"

namespace game {

static const bool kHomePanelReg = engine::RegisterComponent<HomePanel>("HomePanel");

void HomePanel::OnGameStateChange(GameState state) {
  if (state == GameState::Playing) OnGameStart();
}

void HomePanel::OnGameStart() {
  object().SetActive(false);
  // The level-start analytics hook sends nothing; the log keeps the moment.
  if (GameManager* gm = GameManager::Instance()) engine::Log::Info("LevelStarted:{}", gm->GetCurrentStageLevel());
}

}  // namespace game
