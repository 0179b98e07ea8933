/*
 * Records the layer of whichever collider entered last, overwriting the earlier value without any
 * filtering.
 */
#include "game/stages/modes/race/RaceSpeedUp.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace game {

static const bool kRaceSpeedUpReg = engine::RegisterComponent<RaceSpeedUp>("RaceSpeedUp");

void RaceSpeedUp::OnTriggerEnter(engine::Collider& other) { lastEnteredLayer = other.object().layer(); }

}  // namespace game
