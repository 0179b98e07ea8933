#pragma once
// The general, data-driven gun: a shot is one projectile or a volley (all at once, or one
// every bulletDelay scaled seconds), fanned evenly or at random in a cone, each projectile
// jittered by up to offsetAngle about its vertical axis. A volley longer than the cooldown
// overlaps the next one, which restarts the shared projectile index.
#include "engine/core/Sequence.h"
#include "game/combat/weapons/WeaponBase.h"
#include "game/data/props/ValueCurve.h"

#include <memory>

namespace game {

class RangeWeapon : public WeaponBase {
 public:
  bool IsNewConfig = false;     // editor flags; nothing reads them
  bool IsRangeWeapon = false;
  float dmgRatio = 1;
  float offsetAngle = 0.5f;     // degrees
  bool multiBullet = false;
  int bulletNumber = 1;
  float bulletDelay = 0;        // seconds
  bool ConeShape = false;
  engine::Vec2 ConeAngle{0};    // degrees: x across, y up and down
  bool EvenDistribution = false;
  bool IsExplosion = false;
  float ExplosionDamageRatio = 1;
  float ExplosionRadius2 = 0;   // nothing reads it
  bool IsPierce = false;
  int PierceNumber = 0;
  bool IsFollow = false;
  ValueCurve followCurve{{{0, 0}, {1, 1}}};
  float LastAttackTime = 0;     // real time the last volley ended; nothing reads it
  int bulletIndex = 0;

  void FireOneShoot() override;
  engine::Co CoCreateBullet();
  void CreateOneBullet();

  template <class T>
  static void Fields(engine::FieldList<T>& f) {
    WeaponBase::Fields(f);
    f.Field("IsNewConfig", &RangeWeapon::IsNewConfig)
        .Field("IsRangeWeapon", &RangeWeapon::IsRangeWeapon)
        .Field("dmgRatio", &RangeWeapon::dmgRatio)
        .Field("offsetAngle", &RangeWeapon::offsetAngle)
        .Field("multiBullet", &RangeWeapon::multiBullet)
        .Field("bulletNumber", &RangeWeapon::bulletNumber)
        .Field("bulletDelay", &RangeWeapon::bulletDelay)
        .Field("ConeShape", &RangeWeapon::ConeShape)
        .Field("ConeAngle", &RangeWeapon::ConeAngle)
        .Field("EvenDistribution", &RangeWeapon::EvenDistribution)
        .Field("IsExplosion", &RangeWeapon::IsExplosion)
        .Field("ExplosionDamageRatio", &RangeWeapon::ExplosionDamageRatio)
        .Field("ExplosionRadius2", &RangeWeapon::ExplosionRadius2)
        .Field("IsPierce", &RangeWeapon::IsPierce)
        .Field("PierceNumber", &RangeWeapon::PierceNumber)
        .Field("IsFollow", &RangeWeapon::IsFollow)
        .Field("followCurve", &RangeWeapon::followCurve);
  }

 private:
  std::shared_ptr<const ValueCurve> sharedCurve_;  // handed to homing projectiles
};

}  // namespace game
