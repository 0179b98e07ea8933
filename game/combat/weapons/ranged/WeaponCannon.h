#pragma once
// One projectile a shot, with the base values (explosion, ground effect, the aimed point when
// it aims); its hit ends the aim.
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class WeaponCannon : public WeaponBase {};

}  // namespace game
