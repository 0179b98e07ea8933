/*
 * Holds a level's stage time for the manager to copy when it builds the run, and activates a level
 * part once play begins. It listens to the game state from Awake until it is destroyed.
 */
#include "game/stages/modes/crazy/CrazyStageLevelConfig.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/parts/LevelPart.h"

namespace game {

static const bool kCrazyStageLevelConfigReg = engine::RegisterComponent<CrazyStageLevelConfig>("CrazyStageLevelConfig");

void CrazyStageLevelConfig::Fields(engine::FieldList<CrazyStageLevelConfig>& f) { f.Field("stageTime", &CrazyStageLevelConfig::stageTime); }

void CrazyStageLevelConfig::Awake() {
  if (GameManager* gm = GameManager::Instance()) {
    // The callback is kept in a member so that OnDestroy can take the same one off the event.
    listener_ = Callback<GameState>(this, &CrazyStageLevelConfig::OnGameStateChange);
    gm->OnGameStateChange += listener_;
  }
}

void CrazyStageLevelConfig::OnDestroy() {
  if (GameManager::ApplicationIsQuitting() || !listener_) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnGameStateChange -= listener_;
  listener_ = {};
}

void CrazyStageLevelConfig::OnGameStateChange(GameState state) {
  if (state != GameState::Playing) return;
  LevelPart* part = object().GetComponentInChildren<LevelPart>(false);
  // Parts below this object come first; the search of the whole world is the fallback.
  if (!part) part = world().FindObjectOfType<LevelPart>();
  if (part && !part->IsActive) part->ActiveLevelPart();
}

}  // namespace game
