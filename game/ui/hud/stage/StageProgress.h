#pragma once
// The bar of level-part marks with the stage's name. The stage builder fills it once (one
// reset mark per battle part), then the stage moves it mark by mark. An index outside the
// marks shown changes nothing (and is logged: the scene has too few marks).
//
//   if (StageProgress* p = StageProgress::Instance()) p->InitByStage(battleParts);
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/ui/hud/stage/PartProgress.h"

#include <span>

namespace game {

class ILevelPart;

class StageProgress : public engine::Component {
 public:
  static constexpr int kGateStageMarks = 4;

  std::vector<engine::Ref<PartProgress>> partProgressList;
  engine::Ref<engine::Text> LevelName;
  engine::Ref<engine::SceneObject> rootGo;

  // The bar of the loaded scenes (cached, found again once gone); nullptr when none.
  static StageProgress* Instance();

  // Gate stages: the first four marks, reset.
  void InitByStage();
  // One reset mark per battle part, in order, and the main stage's title.
  void InitByStage(std::span<ILevelPart* const> battleParts);
  void ActiveLevelPartByNo(int partIndex);
  void LevelClear(int partIndex);
  // The mark of the gate stage's saved progress becomes current.
  void ActiveLevelPart();

  int shownCount() const { return shown_; }

  static void Fields(engine::FieldList<StageProgress>& f);

 private:
  void ShowMarks(int count);
  PartProgress* Mark(int partIndex, bool logMissing);
  int shown_ = 0;
};

}  // namespace game
