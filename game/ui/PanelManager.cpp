#include "game/ui/PanelManager.h"

#include "engine/core/SceneObject.h"

namespace game {

static const bool kPanelManagerReg = engine::RegisterComponent<PanelManager>("PanelManager");

void PanelManager::Awake() {
  GameManagerSeam::Touch();
  std::vector<PanelBase*> found;
  object().GetComponentsInChildren<PanelBase>(found, true);
  panels_.assign(found.begin(), found.end());
  for (PanelBase* p : found) p->InitPanel();
}

void PanelManager::OnDestroy() {
  for (auto& ref : panels_)
    if (PanelBase* p = ref.Get()) p->DestoryPanel();
  panels_.clear();
}

}  // namespace game
