#pragma once
// The vending machine's can: a tumbling fall that either explodes on its first sweep result
// (its own small splash with the direct damage) or strikes, leaves one decal on the floor or
// a wall, and drops as a loose body that rolls for 8 s.
#include "engine/physics/Rigidbody.h"
#include "game/combat/bullets/BulletBase.h"

#include <vector>

namespace game {

class BulletShoumaiji : public BulletBase {
 public:
  float bulletRadius = 0.125f;
  engine::PrefabRef mDecalGo;  // optional
  float gravity = -9.8f;
  engine::Ref<engine::Transform> mColaTrans;  // the visible can this flight
  std::vector<engine::Ref<engine::SceneObject>> mBullets;
  bool isExplosion = false;
  engine::PrefabRef mExplosionEffect;  // optional
  float ExplosionRadius = 1;           // the can's own splash, not the data's
  float durationTime = 0;
  bool isHitDestory = false;
  engine::Ref<engine::Rigidbody> mRb;

  void InitSub() override;
  void UpdateBulletMove() override;
  void CheckHit(float moveDistance) override;
  void CheckHitExplosion(float moveDistance);
  void Explosion(const engine::Vec3& position, const engine::Quat& rot);
  void OnPoolReset() override;

  static void Fields(engine::FieldList<BulletShoumaiji>& f);
};

}  // namespace game
