#pragma once
// The thrown projectile: it falls under its own gravity (onto the aimed ground point when the
// throw is aimed) and on its first sweep result either explodes, hurting everything in its
// splash and leaving an optional burning or poisonous ground effect, or sticks into what it
// struck for 2 s.
#include "game/combat/bullets/BulletBase.h"

namespace game {

class BulletThrowBase : public BulletBase {
 public:
  float bulletRadius = 0.25f;
  float gravity = -9.8f;                 // m/s²; replaced at launch when the throw is aimed
  engine::PrefabRef mExplosionEffect;    // where it explodes; optional
  engine::PrefabRef mGroundEffect;       // a GroundEffectBase left after the explosion; optional
  float durationTime = 0;                // physics seconds since launch
  bool isHitDestory = false;
  bool IsExplosion = true;               // false: it sticks

  // The aimed drop: a level launch toward targetPoint that comes down on it.
  void CalculateGravity();
  void Explosion(const engine::Vec3& position, const engine::Quat& rot);
  // The direct hits of the first `hitNumber` sweep results.
  virtual void Hit(int hitNumber);

  void InitSub() override;
  void UpdateBulletMove() override;
  void CheckHit(float moveDistance) override;
  void OnPoolReset() override;

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    BulletBase::Fields(f);
    f.Field("bulletRadius", &BulletThrowBase::bulletRadius)
        .Field("gravity", &BulletThrowBase::gravity)
        .Field("mExplosionEffect", &BulletThrowBase::mExplosionEffect)
        .Field("mGroundEffect", &BulletThrowBase::mGroundEffect)
        .Field("IsExplosion", &BulletThrowBase::IsExplosion);
  }

 protected:
  // Faces and moves by one step of the falling flight from `velocity`; answers its length.
  float FallStep(const engine::Vec3& velocity);
  // Sticks to what the first result struck.
  void StickToFirstResult();
};

}  // namespace game
