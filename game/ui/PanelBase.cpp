#include "game/ui/PanelBase.h"

namespace game {

void PanelBase::InitPanel() {
  ED_1Param<GameState>* chain = GameManagerSeam::OnGameStateChange();
  if (!chain) return;
  listener_ = Callback<GameState>(this, &PanelBase::OnGameStateChange);
  chain->Add(listener_);
}

void PanelBase::DestoryPanel() {
  if (GameManagerSeam::IsQuitting() || !listener_) return;
  if (ED_1Param<GameState>* chain = GameManagerSeam::OnGameStateChange()) chain->Remove(listener_);
  listener_ = {};
}

void PanelBase::OnGameStateChange(GameState) {}

}  // namespace game
