/*
 * Subscribes the panels under its object in Awake and unsubscribes them in OnDestroy, keeping a
 * copy of each listener.
 */
#include "game/ui/PanelManager.h"

#include "engine/core/SceneObject.h"
#include "game/framework/app/GameManager.h"

namespace game {

static const bool kPanelManagerReg = engine::RegisterComponent<PanelManager>("PanelManager");

void PanelManager::Awake() {
  GameManager::Instance();
  std::vector<PanelBase*> found;
  object().GetComponentsInChildren<PanelBase>(found, true);
  panels_.clear();
  for (PanelBase* p : found) {
    p->InitPanel();
    panels_.push_back({p, p->listener()});
  }
}

void PanelManager::OnDestroy() {
  GameManager* gm = GameManager::ApplicationIsQuitting() ? nullptr : GameManager::Instance();
  ED_1Param<GameState>* chain = gm ? &gm->OnGameStateChange : nullptr;
  // A panel that still exists removes its own listener; for one already destroyed the stored copy
  // is removed instead, so the chain keeps no callback to it.
  for (auto& e : panels_) {
    if (PanelBase* p = e.panel.Get()) p->DestoryPanel();
    else if (chain && e.listener) chain->Remove(e.listener);
  }
  panels_.clear();
}

}  // namespace game
