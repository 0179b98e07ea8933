#pragma once
// The stage's start panel: hidden as soon as play begins.
#include "engine/core/FieldRegistry.h"
#include "game/ui/PanelBase.h"

namespace game {

class HomePanel : public PanelBase {
 public:
  void OnGameStateChange(GameState state) override;
  void OnGameStart();

  static void Fields(engine::FieldList<HomePanel>&) {}
};

}  // namespace game
