/*
 * Ties a panel to the game manager's state-change chain and keeps the callback, because removal
 * needs the same one that was added.
 */
#include "game/ui/PanelBase.h"

#include "game/framework/app/GameManager.h"

namespace game {

void PanelBase::InitPanel() {
  GameManager* gm = GameManager::Instance();
  if (!gm) return;
  listener_ = Callback<GameState>(this, &PanelBase::OnGameStateChange);
  gm->OnGameStateChange += listener_;
}

void PanelBase::DestoryPanel() {
  if (GameManager::ApplicationIsQuitting() || !listener_) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnGameStateChange -= listener_;
  // An empty listener makes a second call return early.
  listener_ = {};
}

void PanelBase::OnGameStateChange(GameState) {}

}  // namespace game
