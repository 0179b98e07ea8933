/*
 * Registers the static prop component under its name at static initialisation.
 */
#include "game/enemies/StaticEnemyBase.h"

namespace game {

static const bool kStaticEnemyBaseReg = engine::RegisterComponent<StaticEnemyBase>("StaticEnemyBase");

}  // namespace game
