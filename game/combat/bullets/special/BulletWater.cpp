/*
 * Registers this folder's BulletWater type by name during static initialisation.
 */
#include "game/combat/bullets/special/BulletWater.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletWater>("BulletWater");
}

}  // namespace game
