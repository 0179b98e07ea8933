/*
 * Registers the water stream by name during static initialisation, adding no behaviour.
 */
#include "game/combat/bullets/kinds/BulletWater.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletWater>("BulletWater");
}

}  // namespace game
