/*
 * Hides the panel and reports the current level to analytics when the state becomes Playing; the
 * state arrives through the listener that PanelBase::InitPanel adds.
 */
#include "game/ui/HomePanel.h"

#include "engine/core/SceneObject.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/analytics/ZPAnalyticsCustom.h"

namespace game {

static const bool kHomePanelReg = engine::RegisterComponent<HomePanel>("HomePanel");

void HomePanel::OnGameStateChange(GameState state) {
  if (state == GameState::Playing) OnGameStart();
}

void HomePanel::OnGameStart() {
  object().SetActive(false);
  if (GameManager* gm = GameManager::Instance()) ZPAnalyticsCustom::LevelStarted(gm->GetCurrentStageLevel());
}

}  // namespace game
