#pragma once
// A small gun: its turret turns toward the target, and each attack fires a volley (one
// projectile, several at once, or one every `bulletDelay` seconds of scaled time) from one
// muzzle or, with a second barrel, from the two muzzles in turn (the turn carries over
// from one volley to the next). The cooldown counts from the end of the volley.
#include "game/combat/companions/SmallWeaponBase.h"
#include "game/data/props/ValueCurve.h"

#include "engine/core/Math.h"

#include <memory>

namespace game {

struct BulletData;

class SmallRangeWeapon : public SmallWeaponBase {
 public:
  enum class Loop : int { loop = 0, yoyo = 1, random = 2 };

  engine::PrefabRef mBulletGo;
  engine::Ref<engine::SceneObject> mGunRootGo;
  engine::Ref<engine::SceneObject> mMuzzleGo;
  bool haveSecondGun = false;
  engine::Ref<engine::SceneObject> mSecondRootGo;
  engine::Ref<engine::SceneObject> mSecondMuzzleGo;
  bool isFirstGunFire = true;
  float offsetAngle = 0.5f;  // random yaw of every projectile, degrees either way
  bool multiBullet = false;
  int bulletNumber = 1;
  float bulletDelay = 0;
  bool ConeShape = false;
  engine::Vec2 ConeAngle{0};  // x: horizontal, y: vertical spread, degrees
  bool EvenDistribution = false;
  bool IsPierce = false;
  int PierceNumber = 0;
  bool IsFollow = false;
  ValueCurve followCurve{{{0, 0}, {1, 1}}};
  int bulletIndex = 0;
  bool IsExplosion = false;
  float ExplosionDamage = 0;
  float ExplosionRadius = 0;
  Loop loop = Loop::random;

  void RealAttack() override;
  void CreateOneBullet();
  // The rotation of the next projectile leaving `muzzle` (cone and random yaw applied).
  engine::Quat BulletRotation(const engine::Transform& muzzle);
  // What the next projectile carries.
  BulletData MakeBulletData();

  void Update() override;

  static void Fields(engine::FieldList<SmallRangeWeapon>& f);

 protected:
  template <class T>
  static void RangeFields(engine::FieldList<T>& f) {
    BaseFields(f);
    f.Field("mBulletGo", &SmallRangeWeapon::mBulletGo)
        .Field("mGunRootGo", &SmallRangeWeapon::mGunRootGo)
        .Field("mMuzzleGo", &SmallRangeWeapon::mMuzzleGo)
        .Field("haveSecondGun", &SmallRangeWeapon::haveSecondGun)
        .Field("mSecondRootGo", &SmallRangeWeapon::mSecondRootGo)
        .Field("mSecondMuzzleGo", &SmallRangeWeapon::mSecondMuzzleGo)
        .Field("isFirstGunFire", &SmallRangeWeapon::isFirstGunFire)
        .Field("offsetAngle", &SmallRangeWeapon::offsetAngle)
        .Field("multiBullet", &SmallRangeWeapon::multiBullet)
        .Field("bulletNumber", &SmallRangeWeapon::bulletNumber)
        .Field("bulletDelay", &SmallRangeWeapon::bulletDelay)
        .Field("ConeShape", &SmallRangeWeapon::ConeShape)
        .Field("ConeAngle", &SmallRangeWeapon::ConeAngle)
        .Field("EvenDistribution", &SmallRangeWeapon::EvenDistribution)
        .Field("IsPierce", &SmallRangeWeapon::IsPierce)
        .Field("PierceNumber", &SmallRangeWeapon::PierceNumber)
        .Field("IsFollow", &SmallRangeWeapon::IsFollow)
        .Field("followCurve", &SmallRangeWeapon::followCurve)
        .Field("IsExplosion", &SmallRangeWeapon::IsExplosion)
        .Field("ExplosionDamage", &SmallRangeWeapon::ExplosionDamage)
        .Field("ExplosionRadius", &SmallRangeWeapon::ExplosionRadius)
        .Field("loop", &SmallRangeWeapon::loop);
  }

 private:
  engine::Co CoCreateBullet();
  void FaceTarget(engine::SceneObject* root);
  std::shared_ptr<const ValueCurve> sharedCurve_;
};

}  // namespace game
