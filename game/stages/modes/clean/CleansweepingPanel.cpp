/*
 * Feeds the shared result panel from the clean manager's current row and score, without cards, and
 * books the run there.
 */
#include "game/stages/modes/clean/CleansweepingPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/CleanStageTemplate.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/modes/clean/CleanStageManager.h"

namespace game {

static const bool kCleansweepingPanelReg = engine::RegisterComponent<CleansweepingPanel>("CleansweepingPanel");

void CleansweepingPanel::Fields(engine::FieldList<CleansweepingPanel>& f) { PanelFields(f); }

bool CleansweepingPanel::ReadRun(Run& out) {
  // Stored at opening, so that BarRatio does not depend on a later game state.
  won_ = GameManager::mGameState() == GameState::Success;
  out.hasCards = false;
  CleanStageManager* m = CleanStageManager::Instance();
  surviveTem = m ? m->CurrentStageConfig : nullptr;
  if (m) {
    // StageCount is what is still to reach: a target of 200 with 50 left scores 150.
    out.score = m->StageMaxCount - m->StageCount;
    out.maxScore = m->StageMaxCount;
  }
  if (!surviveTem) return false;
  out.rowKey = surviveTem->key;
  out.coin = surviveTem->coin;
  out.diamond = surviveTem->diamond;
  return true;
}

float CleansweepingPanel::BarRatio() const {
  // Without a target there is nothing to divide by, so a win fills the bar and anything else
  // leaves it empty.
  if (stageMaxCount <= 0) return won_ ? 1.f : 0.f;
  return static_cast<float>(stageCount) / static_cast<float>(stageMaxCount);
}

void CleansweepingPanel::Book(bool useDouble) {
  if (CleanStageManager* m = CleanStageManager::Instance()) m->StageFinish(cleanType, useDouble);
  // Gravity is set through a static call and belongs to no single scene, so it is put to the usual
  // value as the run ends.
  engine::Physics::SetGravity({0, -9.81f, 0});
}

}  // namespace game
