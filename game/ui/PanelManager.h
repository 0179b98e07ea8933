#pragma once
// Placed on the canvas that holds a scene's panels: registers every PanelBase below it when
// created (inactive ones included, in hierarchy order) and deregisters them when destroyed
// with its scene, so that the game manager, which outlives scenes, never calls a dead panel.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Ref.h"
#include "game/ui/PanelBase.h"

#include <vector>

namespace game {

class PanelManager : public engine::Component {
 public:
  void Awake() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<PanelManager>&) {}

 private:
  struct Entry {
    engine::Ref<PanelBase> panel;
    Callback<GameState> listener;  // to remove it even when the panel went first
  };
  std::vector<Entry> panels_;
};

}  // namespace game
