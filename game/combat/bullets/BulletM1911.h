#pragma once
// The pistol bullet: straight flight with optional homing and a pierce count; in the Race
// mode a race car's bullet scores what it strikes and deals 999999.
#include "game/combat/bullets/BulletBase.h"

namespace game {

class BulletM1911 : public BulletBase {
 public:
  float bulletRadius = 0.025f;
  bool isHitDestory = false;
  engine::Ref<engine::Transform> followTarget;  // the enemy homed on
  engine::Ref<IEnemy> lastHit;                   // struck last; the homing scan skips it

  static constexpr float kScanRange = 10;
  static constexpr int kRaceDamage = 999999;

  void UpdateBulletMove() override;
  void CheckHit(float moveDistance) override;
  void AutoScanFollowTarget();
  void OnPoolReset() override;

  static void Fields(engine::FieldList<BulletM1911>& f);

 protected:
  void PrepareActorHit(const engine::RaycastHit& result, IHealth& target, HitBoxData& hit) override;
  void AfterActorHit(const engine::RaycastHit& result, IHealth& target, const HitBoxData& hit) override;
};

}  // namespace game
