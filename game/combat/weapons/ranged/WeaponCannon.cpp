/*
 * Registers the cannon as a component; its behaviour is all inherited.
 */
#include "game/combat/weapons/ranged/WeaponCannon.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponCannon>("WeaponCannon");
}
}  // namespace game
