#pragma once
// The vending machine: each shot spits ShotNumber cans, about one a frame, all from where the
// slot was when the shot began, fanned within SpreadAngle.
#include "engine/core/Sequence.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class WeaponShoumaiji : public WeaponBase {
 public:
  bool CheckCanShoot() override;
  void FireOneShoot() override;
  engine::Co CoCreateBullet(engine::Vec3 position, engine::Vec3 forward);
};

}  // namespace game
