#pragma once
// A ring that flies level and straight: a player's ring passes through any number of
// enemies, each damaged once, and ends on a wall, the ground or a breakable building; an
// enemy's ring also ends on the actor it strikes.
#include "engine/fx/ParticleSystem.h"
#include "game/combat/bullets/BulletBase.h"

namespace game {

class BulletLaserRing : public BulletBase {
 public:
  float bulletRadius = 0.025f;
  bool isHitDestory = false;
  engine::Ref<engine::ParticleSystem> ringEffect;  // stopped when the ring ends

  // Its own launch: the speed of the data is not applied, no launch feedback plays, the
  // life time is scheduled at once (unless it is -1) and the flight is laid flat.
  void InitBullet(UserType from, const engine::Vec3& lookAt, const BulletData& bulletData) override;
  void UpdateBulletMove() override;
  void CheckHit(float moveDistance) override;
  void OnPoolReset() override;

  static void Fields(engine::FieldList<BulletLaserRing>& f);
};

}  // namespace game
