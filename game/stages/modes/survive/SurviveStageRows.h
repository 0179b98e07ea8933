#pragma once
// What the enemies read of a Survive arena: the difficulty of the day's row. Added beside the
// Survive manager and registered as the stage manager while an arena stands; the main level
// it answers is the campaign's, which drops follow in every mode.
#include "engine/core/Component.h"
#include "game/stages/IStageManager.h"

namespace game {

class SurviveStageRows : public engine::Component, public IStageManager {
 public:
  bool GetCurrentStageDifficulty(EnemyDifficulty& out) const override;
  int GetCurrentStageLevel() const override;

  void OnDestroy() override;
};

}  // namespace game
