/*
 * Registers the spawn point component by name during static initialisation.
 */
#include "game/base/defence/MainSceneSpawnPoint.h"

namespace game {

static const bool kMainSceneSpawnPointReg = engine::RegisterComponent<MainSceneSpawnPoint>("MainSceneSpawnPoint");

}  // namespace game
