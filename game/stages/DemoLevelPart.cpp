/*
 * Activates the enemy container found among the object's children at start, and disables it on the
 * first LevelClear.
 */
#include "game/stages/DemoLevelPart.h"

#include "engine/core/SceneObject.h"
#include "game/enemies/EnemyContainer.h"

namespace game {

static const bool kDemoLevelPartReg = engine::RegisterComponent<DemoLevelPart>("DemoLevelPart");

void DemoLevelPart::Start() {
  if (EnemyContainer* c = object().GetComponentInChildren<EnemyContainer>(true)) c->Active();
}

void DemoLevelPart::LevelClear() {
  if (cleared_) return;
  // Set before the lookup, so repeated calls do nothing, even if no container was found.
  cleared_ = true;
  if (EnemyContainer* c = object().GetComponentInChildren<EnemyContainer>(true)) c->Disable();
}

}  // namespace game
