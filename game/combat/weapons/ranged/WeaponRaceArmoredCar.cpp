/*
 * Adapts the inherited burst by finding the racer among the parents and stamping it on each
 * projectile launched.
 */
#include "game/combat/weapons/ranged/WeaponRaceArmoredCar.h"

#include "engine/core/SceneObject.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/bullets/IRacePlayer.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponRaceArmoredCar>("WeaponRaceArmoredCar");
}

void WeaponRaceArmoredCar::Awake() {
  WeaponM1911::Awake();
  // Looked up once, so a later change of parent does not change the racer credited.
  _racePlayer = GetComponentInParent<IRacePlayer>(true);
}

void WeaponRaceArmoredCar::Launched(BulletBase& bullet) { bullet._racePlayer = _racePlayer; }

}  // namespace game
