#pragma once
// On the root of every Crazy level template: the run's clock and the start of play. When the
// game state becomes Playing (the first stick drag) it wakes the level's first part.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/framework/app/GameState.h"
#include "game/framework/core/Callback.h"

namespace game {

class CrazyStageLevelConfig : public engine::Component {
 public:
  int stageTime = 300;  // seconds on the run's clock

  void Awake() override;
  void OnDestroy() override;
  void OnGameStateChange(GameState state);

  static void Fields(engine::FieldList<CrazyStageLevelConfig>& f);

 private:
  Callback<GameState> listener_;
};

}  // namespace game
