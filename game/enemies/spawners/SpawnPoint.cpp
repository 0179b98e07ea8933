/*
 * Records a point's world position once; EnemySpawn scatters around that, not the live transform.
 */
#include "game/enemies/spawners/SpawnPoint.h"

#include "engine/core/Transform.h"

namespace game {

static const bool kSpawnPointReg = engine::RegisterComponent<SpawnPoint>("SpawnPoint");

void SpawnPoint::Start() { currentPos = transform().position(); }

}  // namespace game
