#pragma once
// A thrown blade: it always sticks into what it struck, and every actor it damages starts
// bleeding (the damage-over-time effect of its role type, riding on the struck collider).
#include "game/combat/bullets/thrown/BulletThrowBase.h"

namespace game {

class BulletThrowDagger : public BulletThrowBase {
 public:
  void CheckHit(float moveDistance) override;
  void Hit(int hitNumber) override;

  static void Fields(engine::FieldList<BulletThrowDagger>& f) { BulletThrowBase::Fields(f); }

 protected:
  void AfterActorHit(const engine::RaycastHit& result, IHealth& target, const HitBoxData& hit) override;
};

}  // namespace game
