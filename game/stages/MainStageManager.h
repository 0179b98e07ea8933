#pragma once
// The main campaign: stages 1 to 420 played one after the other in "MainStage". Holds the
// saved level ("StageLevel"), builds the stage of that level from its StageTemplate row under
// the scene's generator, keeps the stage's parts and battle parts for the progress bar, times
// the run and, on a won stage, keeps the rescued slimes, sets the first-stage flags and raises
// the level. Kept across scene loads.
//
//   MainStageManager* m = MainStageManager::Instance();
//   m->CreateStage(root);          // the generator, on its first frame
//   m->StageFinish(false);         // the victory panel
#include "engine/core/Ref.h"
#include "game/framework/core/Singleton.h"
#include "game/stages/IStageManager.h"
#include "game/stages/offered/IOfferedEnemyStage.h"
#include "game/ui/StageGiveUp.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class LevelPart;
class StageTemplate;

// The offered bodies' view of the stage, under names of its own: the manager's CurrentStageNo is
// a field.
class OfferedMainStage : public IOfferedEnemyStage {
 public:
  int CurrentStageNo() const final { return OfferedStageNo(); }
  bool GetAdCharacter(std::string& out) const final { return OfferedAdCharacter(out); }

 protected:
  virtual int OfferedStageNo() const = 0;
  virtual bool OfferedAdCharacter(std::string& out) const = 0;
};

class MainStageManager : public Singleton<MainStageManager>,
                         public IStageManager,
                         public IMainStageGiveUp,
                         public OfferedMainStage {
 public:
  using Singleton<MainStageManager>::Instance;

  static constexpr int maxMainLevel = 420;
  static constexpr std::string_view kStageLevelKey = "StageLevel";
  static constexpr std::string_view kRocketFall = "Prefabs/AllItem/Rocketfall";
  static constexpr std::string_view kMapImagePrefix = "Entities/Textures/MapImage/";

  int currentStageLevel = -1;  // cached level; -1 = not read yet
  float stageTime = 0;         // scaled seconds since the stage was built
  const StageTemplate* CurrentStageConfig = nullptr;
  int CurrentStageNo = 0;
  int battlePartCount = 0;
  int currentBattlePartIndex = 0;
  std::vector<engine::Ref<LevelPart>> levelParts;
  std::vector<engine::Ref<LevelPart>> battleLevelParts;
  // Developer keys "1"/"2" lower or raise the level and reload; developer builds only, since
  // they rewrite the save.
#ifdef NDEBUG
  bool developerKeys = false;
#else
  bool developerKeys = true;
#endif

  // "StageLevel" (default 1) read once, read as 1..420: after the last stage it repeats.
  int GetCurrentStageLevel() const override;
  std::string GetCurrentStageShowName() const override;
  std::string GetChapterName() const;
  std::string GetChapterImagePath() const;
  std::vector<const StageTemplate*> GetChapterInfo(int currentStageNo) const;

  // Builds stage `stageNo` under `rootGo`; false (and "Stage Config Error") without its row.
  bool CreateStage(int stageNo, engine::SceneObject& rootGo);
  bool CreateStage(engine::SceneObject& rootGo) { return CreateStage(GetCurrentStageLevel(), rootGo); }
  void ActiveLevelPart(LevelPart* levelPart);
  void LevelClear(LevelPart* levelPart);
  void HideAllWall() override;
  // A won stage paid out: followers kept, "MainStageFinish", first-stage flags, level + 1.
  void StageFinish(bool useDouble);
  void AddStageLevel();
  void SetStageLevel(int level);

  // IStageManager
  bool GetCurrentStageDifficulty(EnemyDifficulty& out) const override;
  // IMainStageGiveUp
  int GetCurrentStageNo() override { return CurrentStageNo; }
  int GetCurrentBattlePartIndex() override { return currentBattlePartIndex; }

  void Awake() override;
  void Update() override;

 protected:
  // OfferedMainStage: the stage being played and its row's offered kinds.
  int OfferedStageNo() const override { return CurrentStageNo; }
  bool OfferedAdCharacter(std::string& out) const override;

 public:
  void OnDestroy() override;

 private:
  void InitStageInfo(engine::SceneObject& stage);
  int BattleIndexOf(const LevelPart* part) const;
  void DeveloperKeys();
  mutable int cachedLevel_ = -1;
};

}  // namespace game
