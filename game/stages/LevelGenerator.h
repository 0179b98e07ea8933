#pragma once
// The root of the scene "GameSceneReal", the gate-entered stages: on creation it builds the
// registry's current stage (stage 1 when none is set) under this object, a new run or the
// saved one, and reloads the stage's unbanked resources; on its first frame it stands the hero
// at the run's stand point. A won run is recorded (the stage finished once more, the run
// cleared) and, 2.5 s of real time later, the hub is loaded.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "game/framework/app/GameState.h"
#include "game/framework/core/Callback.h"

namespace game {

class LevelGenerator : public engine::Component {
 public:
  static constexpr float kLeaveDelay = 2.5f;  // real seconds from the win to the hub

  bool DebugStage = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Fields(engine::FieldList<LevelGenerator>& f) { f.Field("DebugStage", &LevelGenerator::DebugStage); }

 private:
  void OnGameStateChange(GameState state);
  void StageWon();
  Callback<GameState> listener_;
  int stageNo_ = 0;
  bool won_ = false;
};

}  // namespace game
