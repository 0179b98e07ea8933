#pragma once
// Base of the screen panels that follow the game state (title, result and failure panels).
// The scene's PanelManager registers every panel below it, inactive ones too, so a hidden
// result panel still hears Success or Fail and shows itself.
#include "engine/core/Component.h"
#include "game/framework/core/Callback.h"
#include "game/framework/app/GameState.h"

namespace game {

class PanelBase : public engine::Component {
 public:
  // Appends OnGameStateChange to the game manager's state-change chain.
  void InitPanel();
  // Removes it again, unless the game manager is already gone (shutdown).
  void DestoryPanel();
  virtual void OnGameStateChange(GameState state);
  const Callback<GameState>& listener() const { return listener_; }

 private:
  Callback<GameState> listener_;
};

}  // namespace game
