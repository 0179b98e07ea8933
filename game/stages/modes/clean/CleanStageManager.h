#pragma once
// The Clean and Sweeping modes: keeps each variant's saved level ("CleanStageLevel" + the
// variant's name), builds the stage of a level from its CleanStageTemplate row under the
// scene's driver, holds the score still to reach and the row the result pays from, times the
// run, and books a collected run (level + 1, the finish time, the building left open). Kept
// across scene loads.
//
//   CleanStageManager* m = CleanStageManager::Instance();
//   m->CreateStage(root, CleanType::Clean);        // the scene driver, before its first frame
//   m->StageFinish(CleanType::Clean, false);       // the result panel, when the player collects
#include "game/data/types/CleanType.h"
#include "game/framework/core/Singleton.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

class CleanStageTemplate;

class CleanStageManager : public Singleton<CleanStageManager> {
 public:
  using Singleton<CleanStageManager>::Instance;

  float stageTime = 0;  // scaled seconds since the last stage was built
  int StageCount = 0;     // the score still to reach
  int StageMaxCount = 0;  // the stage's target
  std::vector<const CleanStageTemplate*> lis_Clean, lis_Sweeping;
  const CleanStageTemplate* CurrentStageConfig = nullptr;  // the row the rewards come from
  int CurrentStageNo = 0;

  // "CleanStageLevel" + the variant's name (default 1), read every time.
  static int GetCurrentStageLevel(CleanType cleanType);
  static std::string GetCurrentStageShowName(CleanType cleanType);

  // Builds the stage of `stageNo` under `rootGo` and returns it; none (and "Stage Config
  // Error") when the variant has no row or the stage cannot be made.
  engine::SceneObject* CreateStage(int stageNo, engine::SceneObject& rootGo, CleanType cleanType);
  engine::SceneObject* CreateStage(engine::SceneObject& rootGo, CleanType cleanType) {
    return CreateStage(GetCurrentStageLevel(cleanType), rootGo, cleanType);
  }
  // A collected run: the finish event, the first-stage flag, level + 1, the finish time.
  void StageFinish(CleanType cleanType, bool useDouble);
  void AddStageLevel(CleanType cleanType);

  // The variant's rows, in table order.
  const std::vector<const CleanStageTemplate*>& Rows(CleanType cleanType) const {
    return cleanType == CleanType::Clean ? lis_Clean : lis_Sweeping;
  }

  void Awake() override;
  void Update() override;

 private:
  void SplitRows();
};

}  // namespace game
