/*
 * Removes the score marker by destroying this component, not its whole object.
 */
#include "game/stages/modes/race/RaceScore.h"

#include "engine/core/World.h"

namespace game {

static const bool kRaceScoreReg = engine::RegisterComponent<RaceScore>("RaceScore");

void RaceScore::RemoveScore() { world().Destroy(this); }

}  // namespace game
