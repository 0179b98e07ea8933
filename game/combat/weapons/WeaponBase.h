#pragma once
// The base of every projectile weapon: the cooldown, the optional aiming phase with its
// ground indicator, the aim point, and FireOneShoot (one projectile from the muzzle, with
// the weapon's values in its BulletData). Kinds override the shoot check and the shot.
//
// Per frame: the cooldown counter runs on scaled time (from 9999, so the first shot is ready
// at once); the animator's "Up" layer weighs 1 while the holder has a target; then either the
// aim cycle or "may shoot? then shoot".
//
// Aim cycle: Idle -> Aiming (cooldown over and the holder may fire: trigger "Aim", indicator
// shown) -> Fired (AimTime reached: the shot left) -> Idle when the projectile hits, the
// holder has no target, or the target is gone (HideTarget). No new aim starts while Fired.
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"
#include "game/combat/bullets/BulletData.h"
#include "game/combat/weapons/Weapon.h"

#include <string_view>

namespace game {

class BulletBase;

class WeaponBase : public Weapon {
 public:
  static constexpr std::string_view AniShoot = "Shoot";
  static constexpr std::string_view AniShooting = "Shooting";
  static constexpr std::string_view AniAim = "Aim";
  static constexpr float kIndicatorHeight = 0.1f;
  static constexpr float kIndicatorGrowSeconds = 0.5f;
  static constexpr float kInnerDiscScale = 0.87f;

  engine::Ref<engine::Transform> mMuzzleGo;        // projectiles leave here, along its forward
  engine::PrefabRef mBulletGo;                      // the projectile template
  engine::Ref<engine::SceneObject> targetIndicatorGo;   // optional ground ring
  engine::Ref<engine::SceneObject> targetIndicatorGo2;  // its inner disc
  engine::PrefabRef muzzleEffectGo;                 // optional muzzle flash
  int mBulletCount = -1;                            // ammunition is unlimited
  float aimSpeed = 2;                               // units per second the aim distance walks
  float aimHeight = 0.5f;
  engine::Vec3 AimTargetPos{0};
  bool isAiming = false;
  bool isAimingFired = false;
  bool isLockAiming = true;                         // false: the aim point walks at aimSpeed
  float MaxRotateSpeed = 360;                       // degrees per second of the indicator's spin
  float tempAimTime = 0;
  float tempColdTime = 9999;
  int upLayerIndex = -1;

  void Awake() override;
  void Start() override;
  void Update() override;
  engine::Transform* MuzzleTrans() const override { return mMuzzleGo.Get(); }

  virtual bool CheckCanShoot();
  bool CheckHaveBullet() const { return true; }
  void CheckAim();
  virtual void AimUpdate();
  void UpdateTarget();
  engine::Vec3 CalculateAimTarget() const;
  void ShowTarget();
  void HideTarget();
  virtual void FireOneShoot();
  virtual void StartContinueShoot(const BulletData& /*data*/) {}
  virtual void StopContinueShoot() {}

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    Weapon::Fields(f);
    f.Field("mMuzzleGo", &WeaponBase::mMuzzleGo)
        .Field("mBulletGo", &WeaponBase::mBulletGo)
        .Field("targetIndicatorGo", &WeaponBase::targetIndicatorGo)
        .Field("targetIndicatorGo2", &WeaponBase::targetIndicatorGo2)
        .Field("muzzleEffectGo", &WeaponBase::muzzleEffectGo)
        .Field("aimSpeed", &WeaponBase::aimSpeed)
        .Field("aimHeight", &WeaponBase::aimHeight)
        .Field("isLockAiming", &WeaponBase::isLockAiming)
        .Field("MaxRotateSpeed", &WeaponBase::MaxRotateSpeed);
  }

 protected:
  // What happens once the aim time has run out: the base fires; throwers start the throw
  // animation, whose throw event fires.
  virtual void AimedShot();
  // The references a kind cannot fire without; false after logging which one is missing.
  virtual bool CheckReferences();
  // One projectile of mBulletGo at `position` looking along `forward`; nullptr when the
  // template cannot be made.
  BulletBase* SpawnBullet(const engine::Vec3& position, const engine::Vec3& forward) const;
  BulletBase* SpawnBullet(const engine::Vec3& position, const engine::Quat& rotation) const;
  // The values every base shot carries (table of FireOneShoot).
  BulletData BaseBulletData() const;
  // The aimed shot's projectile ends the aim when it hits.
  void EndAimOnHit(BulletBase& bullet);
  // Launches `bullet` along its own forward direction.
  void Launch(BulletBase& bullet, const BulletData& data) const;
  // Rotation looking along the muzzle's forward direction.
  engine::Quat MuzzleRotation() const;

 private:
  bool ResolveUpLayer();
  bool upLayerResolved_ = false;
};

}  // namespace game
