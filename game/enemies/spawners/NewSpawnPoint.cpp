/*
 * Registers the marker component whose transform EnemyNewSpawner reads as a spawn centre.
 */
#include "game/enemies/spawners/NewSpawnPoint.h"

namespace game {

static const bool kNewSpawnPointReg = engine::RegisterComponent<NewSpawnPoint>("NewSpawnPoint");

}  // namespace game
