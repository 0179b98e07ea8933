/*
 * Registers the empty marker component, so it can be created by name.
 */
#include "game/ui/hud/world/TargetIndicator.h"

#include "engine/core/FieldRegistry.h"

namespace game {

static const bool kTargetIndicatorReg = engine::RegisterComponent<TargetIndicator>("TargetIndicator");

}  // namespace game
