/*
 * Registers the depot's marker component, which adds no behaviour of its own.
 */
#include "game/base/defence/MainBaseArmorzone.h"

#include "engine/core/FieldRegistry.h"

namespace game {

static const bool kMainBaseArmorzoneReg = engine::RegisterComponent<MainBaseArmorzone>("MainBaseArmorzone");

}  // namespace game
