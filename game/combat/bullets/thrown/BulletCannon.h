#pragma once
// The shell: a falling arc (aimed at ground level when the shot is aimed) that explodes on
// its first sweep result, with a positional sound on the player's side and a camera shake.
// Homing turns it, but only a small weapon's shell follows its new heading: the others keep
// their launch velocity.
#include "engine/camera/ImpulseSource.h"
#include "game/combat/bullets/BulletBase.h"

namespace game {

class BulletCannon : public BulletBase {
 public:
  float bulletRadius = 0.25f;
  float gravity = -9.8f;
  engine::PrefabRef mExplosionEffect;
  engine::Ref<engine::ImpulseSource> _impulseSource;  // found at launch; optional
  float durationTime = 0;
  bool isHitDestory = false;
  engine::Ref<engine::Transform> followTarget;
  engine::Ref<IEnemy> lastHit;  // never set by the shell

  static constexpr float kScanRange = 8;
  static constexpr const char* kSound = "Audio/tankAttack";

  void InitSub() override;
  void UpdateBulletMove() override;
  void CheckHit(float moveDistance) override;
  void AutoScanFollowTarget();
  // The aimed drop, at ground level whatever the target's height.
  void CalculateGravity();
  void Explosion(const engine::Vec3& position, const engine::Quat& rot);
  void OnPoolReset() override;

  static void Fields(engine::FieldList<BulletCannon>& f);
};

}  // namespace game
