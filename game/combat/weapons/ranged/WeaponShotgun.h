#pragma once
// A shotgun blast: ShotNumber pellets in one frame, each thrown up to 5 degrees up or down and
// 15 either side; the player's blast kicks (medium haptic).
#include "engine/core/Sequence.h"
#include "game/combat/weapons/WeaponBase.h"

namespace game {

class WeaponShotgun : public WeaponBase {
 public:
  void FireOneShoot() override;
  engine::Co CoCreateBullet();
};

}  // namespace game
