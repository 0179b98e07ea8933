#pragma once
// The Race mode: keeps the saved race level ("RaceStageLevel"), builds the track of a level
// from its RaceStageTemplate row under the scene's generator, holds the run's score and the
// row the result pays from, times the run, and books a finished race (level + 1, the finish
// time, the building left open). Kept across scene loads.
//
//   RaceStageManager* m = RaceStageManager::Instance();
//   m->CreateStage(root);      // the generator, before its first frame
//   m->StageFinish(false);     // the result panel, when the player collects
#include "game/framework/core/Singleton.h"

#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class RaceStageTemplate;

class RaceStageManager : public Singleton<RaceStageManager> {
 public:
  using Singleton<RaceStageManager>::Instance;

  static constexpr std::string_view kStageLevelKey = "RaceStageLevel";

  int currentStageLevel = -1;  // cached level; -1 = not read yet
  float stageTime = 0;         // scaled seconds since the track was built
  int StageScore = 0;
  int StageMaxScore = 0;
  const RaceStageTemplate* CurrentStageConfig = nullptr;  // the row rewards and cars come from
  int CurrentStageNo = 0;

  // "RaceStageLevel" (default 1), read once.
  int GetCurrentStageLevel();
  std::string GetCurrentStageShowName();

  // Builds the track of `stageNo` under `rootGo` and returns it; none (and "Stage Config
  // Error") when the table is empty or the track cannot be made.
  engine::SceneObject* CreateStage(int stageNo, engine::SceneObject& rootGo);
  engine::SceneObject* CreateStage(engine::SceneObject& rootGo) { return CreateStage(GetCurrentStageLevel(), rootGo); }
  // A finished race collected: "RaceStageFinish", the first-stage flag, level + 1, finish time.
  void StageFinish(bool useDouble);
  void AddStageLevel();

  void Update() override;
};

}  // namespace game
