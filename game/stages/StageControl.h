#pragma once
// The stage registry: the gate-entered stages of "Config/Stage/StageControl", which one is
// being played, the level part activated last, and each stage's saved state in the
// preferences store (progress of the run, finishes, saved run time, part list). Kept across
// scene loads; the player side reads it through IStageControl.
//
//   StageControl::Instance()->SetCurrentLevelPart(part);
//   StageControl::Instance()->FinishStage(2);   // a gate stage won
#include "engine/core/Ref.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/core/Singleton.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/StageConfig.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class LevelPart;

class StageControl : public Singleton<StageControl>, public IStageControl {
 public:
  using Singleton<StageControl>::Instance;

  static constexpr std::string_view kAssetPath = "Config/Stage/StageControl";
  static constexpr std::string_view Prefix_StageInfo = "StageInfo_";
  static constexpr std::string_view Prefix_StageProgress = "StageProgress_";
  static constexpr std::string_view Prefix_StageFinishTime = "StageFinishTime_";
  static constexpr std::string_view Prefix_StageTimeCount = "StageTimeCount_";
  static constexpr std::string_view Prefix_StageFinishRealTime = "StageFinishRealTime_";

  // The stage whose first finish was recorded last; -1 when none (the hub resets it).
  static inline int LastFirstFinishStage = -1;

  std::vector<StageConfig> _stageControls;  // the asset's stages, in its order

  const StageConfig* GetStageConfigByStageNo(int stageNo) const;
  StageConfig* GetStageConfigByStageNo(int stageNo);
  void SetCurrentStage(int stageNo);
  const StageConfig* CurrentStageConfig() const;
  StageConfig* CurrentStageConfig();
  bool IsStageUnlock(int stageNo);

  LevelPart* CurrentLevelPartObject() const { return currentLevelPart_.Get(); }
  void SetCurrentLevelPart(LevelPart* part);

  int GetStageProgress(int stageNo) const;
  int GetCurrentStageProgress() const;
  bool IsStageFinishOnce(int stageNo) const override;
  int GetFinishTime(int stageNo) const;
  // When the stage was last finished, in device ticks; the smallest time when never.
  int64_t GetLastFinishDateTime(int stageNo) const;
  std::string GetStageInfo(int stageNo) const;
  void SaveCurrentStageInfo(std::string_view stageInfo);
  // Stores the current stage's progress index and banks its run's resources.
  void SaveCurrentStageProgress(int index);
  void ClearCurrentStageProgress();
  float GetTempSaveStageTime() const;
  void SaveTempSaveStageTime(float time);
  // A gate stage won: first-finish flags of stages 1 to 3, the finished list, the finish
  // count and its time stamp.
  void FinishStage(int stageNo);
  // Builds stage `stageNo` (-1 reads as 1) under `rootGo`: a new run when none is saved,
  // else the saved run's parts again.
  void CreateOrLoadStage(engine::SceneObject& rootGo, int stageNo);
  void CreateStage(engine::SceneObject& rootGo, int stageNo);
  void LoadStage(engine::SceneObject& rootGo, int stageNo);
  // Where the hero stands: the stand point of the start or rest part the saved progress
  // indexes; false when it indexes none.
  bool GetCurrentStandPointPos(engine::Vec3& out) const;
  // The enemy container asks this when a stage is finished; nothing to do.
  void BattlePause() {}

  // IStageControl
  ILevelPart* CurrentLevelPart() override;
  bool HasCurrentStageConfig() const override { return CurrentStageConfig() != nullptr; }
  int CurrentStageNo() const override;
  int GetStageProgress() const override { return GetCurrentStageProgress(); }
  const std::vector<engine::PrefabRef>* CurrentSupportEnemys() const override;

  void Awake() override;
  void OnDestroy() override;

 private:
  int currentStageNo_ = 0;  // 0: none
  engine::Ref<LevelPart> currentLevelPart_;
};

}  // namespace game
