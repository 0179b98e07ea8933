/*
 * Aims the gun roots every frame and turns an attack into projectiles. RealAttack starts a
 * coroutine that lets Volley time the shots, and each shot calls CreateOneBullet, which picks the
 * muzzle, asks for rotation and data, and spawns from the pool. bulletIndex is shared between the
 * volley and the spread calculation.
 */
#include "game/combat/companions/SmallRangeWeapon.h"

#include "game/combat/bullets/BulletBase.h"
#include "game/combat/bullets/BulletData.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/companions/SmallDoubleGunWeapon.h"
#include "game/combat/weapons/ranged/Volley.h"
#include "game/framework/sound/FeedbackPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

static const bool kSmallRangeWeaponReg = engine::RegisterComponent<SmallRangeWeapon>("SmallRangeWeapon");
static const bool kSmallDoubleGunWeaponReg = engine::RegisterComponent<SmallDoubleGunWeapon>("SmallDoubleGunWeapon");

void SmallRangeWeapon::Fields(engine::FieldList<SmallRangeWeapon>& f) { RangeFields(f); }
void SmallDoubleGunWeapon::Fields(engine::FieldList<SmallDoubleGunWeapon>& f) { RangeFields(f); }

void SmallRangeWeapon::Update() {
  FaceTarget(mGunRootGo.Get());
  if (haveSecondGun) FaceTarget(mSecondRootGo.Get());
}

void SmallRangeWeapon::FaceTarget(engine::SceneObject* root) {
  if (!root) return;
  engine::Transform& t = root->transform();
  engine::Transform* target = enemyTrans.Get();
  if (!target) {
    // Without a target the root returns to its rest pose relative to its parent.
    t.SetLocalRotation(engine::math::Identity());
    return;
  }
  engine::Vec3 d = target->position() - t.position();
  // Height is dropped so that the gun turns only about the vertical axis; a target straight above
  // or below leaves the rotation as it is.
  d.y = 0;
  if (engine::math::SqrMagnitude(d) > 0) t.SetRotation(engine::math::LookRotation(d));
}

void SmallRangeWeapon::RealAttack() { StartSequence(CoCreateBullet()); }

engine::Co SmallRangeWeapon::CoCreateBullet() {
  co_await Volley::Fire(bulletIndex, multiBullet, bulletNumber, bulletDelay, [this] { CreateOneBullet(); });
  // Overwrites the time Attack stored at the start: with a cooldown of 2, a volley lasting 0.4 s
  // allows the next attack 2.4 s after the first shot.
  LastAttackTime = world().time().realtimeSinceStartup();
}

engine::Quat SmallRangeWeapon::BulletRotation(const engine::Transform& muzzle) {
  const Volley::Spread spread{multiBullet, bulletNumber, ConeShape, ConeAngle, EvenDistribution, offsetAngle};
  return Volley::Rotation(engine::math::LookRotation(muzzle.forward()), spread, bulletIndex, world().random());
}

BulletData SmallRangeWeapon::MakeBulletData() {
  BulletData data;
  data.damage = BonusDamage(dmg);
  if (IsExplosion) {
    data.explosionDamage = BonusDamage(ExplosionDamage);
    data.explosionRadius = ExplosionRadius;
  }
  if (IsPierce) data.PierceTime = PierceNumber;
  if (IsFollow) {
    data.IsFollow = true;
    // Built on the first homing shot and then shared by later ones, so a change to followCurve
    // after that has no effect.
    if (!sharedCurve_) sharedCurve_ = std::make_shared<const ValueCurve>(followCurve);
    data.followCurve = sharedCurve_;
  }
  data.isSmallWeapon = true;
  return data;
}

void SmallRangeWeapon::CreateOneBullet() {
  engine::SceneObject* muzzle = mMuzzleGo.Get();
  if (haveSecondGun) {
    muzzle = isFirstGunFire ? mMuzzleGo.Get() : mSecondMuzzleGo.Get();
    // Flipped before the muzzle check, so a missing muzzle loses its own shot and the other barrel
    // still fires next.
    isFirstGunFire = !isFirstGunFire;
  }
  if (!muzzle) return;
  const engine::Quat rot = BulletRotation(muzzle->transform());
  const engine::Vec3 pos = muzzle->transform().position();
  if (BulletBase* bullet = BulletPool::Spawn(mBulletGo, pos, rot))
    bullet->InitBullet(UserType::Player, bullet->transform().forward(), MakeBulletData());
  // Advances even when the pool gives no bullet, so the spread position moves on.
  ++bulletIndex;
}

}  // namespace game
