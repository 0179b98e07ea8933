#pragma once
// What the enemies ask of the scene's stage manager (the main, Survive and Crazy stage
// managers implement it and register through SeamSlot<IStageManager>): the difficulty row
// of the stage being played, the main stage's level, title and walls. Without a manager there
// is no row, the level is 1, no title and no walls.
#include "game/framework/core/SeamSlot.h"

#include <string>

namespace game {

// The difficulty columns that the main, Survive and Crazy stage rows share.
struct EnemyDifficulty {
  int difficult = 0;
  int resourceLV = 0;
  int difficultBossAtt = 0;
  int difficultBossHP = 0;
  int difficultAtt = 0;
  int difficultHP = 0;

  template <class Row>
  static EnemyDifficulty From(const Row& row) {
    return {row.difficult, row.resourceLV, row.difficultBossAtt, row.difficultBossHP, row.difficultAtt, row.difficultHP};
  }
};

class IStageManager {
 public:
  virtual ~IStageManager() = default;

  // The CurrentStageConfig row's difficulty; false when the manager has no row.
  virtual bool GetCurrentStageDifficulty(EnemyDifficulty& /*out*/) const { return false; }
  // The main stage's level as its manager counts it.
  virtual int GetCurrentStageLevel() const { return 1; }
  // The main stage's walls, taken down once its boss part is finished.
  virtual void HideAllWall() {}
  // The title of the main stage being played (the stage bar shows it).
  virtual std::string GetCurrentStageShowName() const { return {}; }

  static IStageManager& Instance() {
    static IStageManager none;
    return SeamSlot<IStageManager>::GetOr(none);
  }
};

}  // namespace game
