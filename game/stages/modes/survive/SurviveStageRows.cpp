/*
 * Answers difficulty from the row the Survive manager holds at the moment of the call, and the
 * level from the save's link, so nothing is cached here.
 */
#include "game/stages/modes/survive/SurviveStageRows.h"

#include "game/data/save/GameDataLinks.h"
#include "game/data/tables/SurviveTemplate.h"
#include "game/stages/modes/survive/SurviveStageManager.h"

namespace game {

bool SurviveStageRows::GetCurrentStageDifficulty(EnemyDifficulty& out) const {
  const SurviveStageManager* m = SurviveStageManager::Instance();
  // Without a row the caller's value is left untouched.
  if (!m || !m->CurrentStageConfig) return false;
  out = EnemyDifficulty::From(*m->CurrentStageConfig);
  return true;
}

int SurviveStageRows::GetCurrentStageLevel() const { return GameDataLinks::MainStageLevel(); }

// Empties the registration so the slot does not keep pointing at a destroyed component.
void SurviveStageRows::OnDestroy() { SeamSlot<IStageManager>::Unregister(this); }

}  // namespace game
