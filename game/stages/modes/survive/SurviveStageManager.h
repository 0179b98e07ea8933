#pragma once
// The Survive mode: the daily arena. Its level is the play day (at most 50); it builds the
// arena of that level from its SurviveTemplate row under the scene's generator, runs the
// clock from the first fighting part on, turns a run that outlasts the row's time into
// Success, and books a collected run (the level's record cleared, a pass marked and the
// building left open). Kept across scene loads.
//
//   SurviveStageManager* m = SurviveStageManager::Instance();
//   m->CreateStage(root);   // the generator, before its first frame
//   m->StartSurvive();      // each fighting part as it activates; only the first counts
//   m->StageFinish();       // the result panel, when the player collects
#include "engine/core/Ref.h"
#include "game/framework/core/Singleton.h"
#include "game/ui/StageGiveUp.h"

#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class LevelPart;
class SurviveTemplate;

class SurviveStageManager : public Singleton<SurviveStageManager>, public ISurviveStageGiveUp {
 public:
  using Singleton<SurviveStageManager>::Instance;

  static constexpr int kMaxStageLevel = 50;

  int currentStageLevel = -1;  // kept for the save's shape; the level is the play day
  float StageTime = 0;         // scaled seconds since the clock started
  const SurviveTemplate* CurrentStageConfig = nullptr;
  int CurrentStageNo = 0;
  bool IsInSurvive = false;  // the clock runs
  std::vector<engine::Ref<LevelPart>> levelParts;

  // The play day, at most 50.
  int GetCurrentStageLevel() const;
  // "SurviveStageTime" + level (default 0): chests at or below it count as taken.
  int GetTodayBestTime() const;

  // Builds the arena of `stageNo` under `rootGo` and puts the hero on its stand point; false
  // (and "Survive Stage Config Error") without its row or its stage object.
  bool CreateStage(int stageNo, engine::SceneObject& rootGo);
  bool CreateStage(engine::SceneObject& rootGo) { return CreateStage(GetCurrentStageLevel(), rootGo); }
  void InitStageInfo(engine::SceneObject& stageGo);
  // Starts the clock unless it runs already.
  void StartSurvive();
  // A collected run: the record cleared, a pass marked, "SurviveStageFinish".
  void StageFinish();

  // ISurviveStageGiveUp
  void EndSurvive() override { IsInSurvive = false; }
  int GetCurrentStageNo() override { return CurrentStageNo; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};

}  // namespace game
