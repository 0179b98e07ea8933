/*
 * Registers the otherwise empty EnemyRoot component during static initialisation.
 */
#include "game/enemies/EnemyRoot.h"

#include "engine/core/FieldRegistry.h"

namespace game {

static const bool kEnemyRootReg = engine::RegisterComponent<EnemyRoot>("EnemyRoot");

}  // namespace game
