/*
 * Links the result panel to the race manager: ReadRun copies the score and the row's rewards out,
 * and Book has the manager finish the race.
 */
#include "game/stages/modes/race/RacingPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/RaceStageTemplate.h"
#include "game/stages/modes/race/RaceStageManager.h"

namespace game {

static const bool kRacingPanelReg = engine::RegisterComponent<RacingPanel>("RacingPanel");

bool RacingPanel::ReadRun(Run& out) {
  RaceStageManager* m = RaceStageManager::Instance();
  surviveTem = m ? m->CurrentStageConfig : nullptr;
  if (m) {
    // The scores are filled in even when there is no row; returning false then means the reward
    // fields were left untouched.
    out.score = m->StageScore;
    out.maxScore = m->StageMaxScore;
  }
  if (!surviveTem) return false;
  out.rowKey = surviveTem->key;
  out.coin = surviveTem->coin;
  out.diamond = surviveTem->diamond;
  out.card = surviveTem->card;
  return true;
}

void RacingPanel::Book(bool useDouble) {
  if (RaceStageManager* m = RaceStageManager::Instance()) m->StageFinish(useDouble);
}

void RacingPanel::Fields(engine::FieldList<RacingPanel>& f) { PanelFields(f); }

}  // namespace game
