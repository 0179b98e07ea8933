#pragma once
// The race car's turret: a pistol burst held within one degree, whose hits count for the
// race of the car that fired them.
#include "game/combat/weapons/ranged/WeaponM1911.h"

namespace game {

class IRacePlayer;

class WeaponRaceArmoredCar : public WeaponM1911 {
 public:
  engine::Ref<IRacePlayer> _racePlayer;  // the race car among the parents

  void Awake() override;

 protected:
  float YawSpread() const override { return 1; }
  void Launched(BulletBase& bullet) override;
};

}  // namespace game
