#pragma once
// The Crazy mode: keeps the battle mode the hub chose across the scene change, builds the
// run's level from the mode's table, counts the stage time down for the title, and books the
// result once per built run (levels, the city's hit points, today's defence windows, events).
// Kept across scene loads. It answers the enemies' difficulty row while a Crazy level is built
// and the home button's give-up.
//
//   CrazyStageManager* m = CrazyStageManager::Instance();
//   m->CrazyBattleMode = CrazyBattleMode::OutsideDefense; m->TimeRangeNo = 1;  // the hub,
//   m->TimeRangeDate = DateUtils::GetTrustedDateToday();                          // with its day
//   m->CreateStage(root);   // the scene's generator
//   m->StageFinish();       // the victory panel, once the reward is credited
#include "game/data/tables/CrazyStageTemplate.h"
#include "game/data/types/CrazyBattleMode.h"
#include "game/framework/core/Singleton.h"
#include "game/stages/IStageManager.h"
#include "game/ui/StageGiveUp.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class SceneObject;
}

namespace game {

class CrazyStageManager : public Singleton<CrazyStageManager>, public IStageManager, public ICrazyStageGiveUp {
 public:
  using Singleton<CrazyStageManager>::Instance;

  static constexpr std::string_view kStageLevelKey = "CrazyStage";
  static constexpr std::string_view kCityStageLevelKey = "CityCrazyStage";

  int currentStageLevel = -1;             // Simulate and OutsideDefense; -1 = not read yet
  int currentCityDefenseStageLevel = -1;  // CityDefense; -1 = not read yet
  float StageTime = 0;                    // seconds left on the run's clock (display only)
  game::CrazyBattleMode CrazyBattleMode = game::CrazyBattleMode::Simulate;
  int TimeRangeNo = 0;                    // the window an OutsideDefense run was started for
  // The trusted date ("yyyy-MM-dd") that window was open on, so that a run ending after
  // midnight books the day it was played for; empty: the day the run ends.
  std::string TimeRangeDate;
  int CurrentStageNo = 0;
  // The running level's row (Out and Simulate rows carry only their difficulty and reward).
  std::optional<CrazyStageTemplate> CurrentStageConfig;
  bool IsInSurvive = false;               // the clock runs

  int GetCurrentStageLevel();
  int GetCurrentCityDefenseLevel();
  void AddStageLevel();
  void AddCityDefenseStageLevel();

  // Builds the level of `stageNo` under `root` and returns it; none ("Crazy Stage Config
  // Error" + number) when the mode's table has no such row or its template is missing.
  engine::SceneObject* CreateStage(int stageNo, engine::SceneObject& root);
  // The level of the kept battle mode.
  engine::SceneObject* CreateStage(engine::SceneObject& root);
  void StartSurvive() { IsInSurvive = true; }
  void EndSurvive() { IsInSurvive = false; }

  // The run's bookkeeping; only the first of the two after a build counts.
  void StageFinish();
  void StageFail(bool isGiveUp) override;
  // True while the built run has not been booked.
  bool CanBook() const { return canBook_; }

  // The scene each battle mode is played in.
  static std::string_view SceneOf(game::CrazyBattleMode mode);

  // The enemies' row: the running level's difficulty columns.
  bool GetCurrentStageDifficulty(EnemyDifficulty& out) const override;
  // The main campaign's level, which the enemies' drop tables follow.
  int GetCurrentStageLevel() const override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::string WindowDate() const;
  bool canBook_ = false;
};

}  // namespace game
