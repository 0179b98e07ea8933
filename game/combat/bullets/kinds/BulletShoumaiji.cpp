/*
 * Moves the can along an arc integrated by hand and resolves, in the same step, whatever that step
 * ran into. InitSub picks the visible can and caches the body; UpdateBulletMove then advances the
 * bullet and hands the step length to CheckHit, which passes it to the explosive path or walks the
 * sweep results itself. isHitDestory divides the two phases: once it is set the scripted flight
 * stops and the object only waits out the delay given to OnHitDestroy. OnPoolReset clears the
 * flight's state, so that a reused bullet moves again.
 */
#include "game/combat/bullets/kinds/BulletShoumaiji.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/IBuilding.h"
#include "game/framework/core/QuindleUtils.h"

#include <cmath>

namespace game {

using engine::Vec3;

namespace {
const bool kRegistered = engine::RegisterComponent<BulletShoumaiji>("BulletShoumaiji");
}

void BulletShoumaiji::Fields(engine::FieldList<BulletShoumaiji>& f) {
  BulletBase::Fields(f);
  f.Field("bulletRadius", &BulletShoumaiji::bulletRadius)
      .Field("mDecalGo", &BulletShoumaiji::mDecalGo)
      .Field("gravity", &BulletShoumaiji::gravity)
      .Field("mBullets", &BulletShoumaiji::mBullets)
      .Field("isExplosion", &BulletShoumaiji::isExplosion)
      .Field("mExplosionEffect", &BulletShoumaiji::mExplosionEffect)
      .Field("ExplosionRadius", &BulletShoumaiji::ExplosionRadius);
}

void BulletShoumaiji::InitSub() {
  mRb = GetComponent<engine::Rigidbody>();
  // An empty list shows no can rather than failing.
  if (engine::SceneObject* visual = QuindleUtils::RandomList(mBullets).Get()) {
    visual->SetActive(true);
    mColaTrans = &visual->transform();
    mColaTrans->SetRotation(RandomRotation());
  }
}

void BulletShoumaiji::UpdateBulletMove() {
  if (isHitDestory) return;
  const float dt = world().time().deltaTime();
  durationTime += dt;
  // startVelocity stays as launched; the fall comes from durationTime alone. With gravity -9.8 and
  // a level launch, the vertical speed is -4.9 after 0.5 s, so a 0.02 s step drops the can by
  // 0.098.
  const Vec3 step(startVelocity.x * dt, (durationTime * gravity + startVelocity.y) * dt, startVelocity.z * dt);
  engine::Transform& t = transform();
  // Turning comes before CheckHit because the sweep takes its direction from this forward.
  t.SetForward(step);
  t.SetPosition(t.position() + step);
  // The tumble rate is the bullet's own heading angles per second: angles of (30, 90, 0) turn the
  // can by (0.6, 1.8, 0) in a 0.02 s step.
  if (engine::Transform* can = mColaTrans.Get()) can->Rotate(t.eulerAngles() * dt);
  CheckHit(std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z));
}

void BulletShoumaiji::CheckHitExplosion(float moveDistance) {
  // No layer is examined here: whatever the sweep reports sets it off, and the splash alone deals
  // the damage.
  if (Sweep(bulletRadius, transform().forward(), moveDistance) == 0) return;
  isHitDestory = true;
  Explosion(transform().position(), transform().rotation());
  OnHitDestroy(0.02f);
}

void BulletShoumaiji::CheckHit(float moveDistance) {
  if (isExplosion) {
    CheckHitExplosion(moveDistance);
    return;
  }
  const int n = Sweep(bulletRadius, transform().forward(), moveDistance);
  if (n == 0) return;
  bool decalPlaced = false;
  for (int i = 0; i < n; ++i) {
    const engine::RaycastHit& r = SweepResult(i);
    engine::SceneObject& struck = r.collider->object();
    const int layer = struck.layer();
    if (IsActorLayer(layer)) {
      IHealth* target = IHealth::Find(*r.collider);
      // An actor may show up through several colliders or in several results; remembering it
      // before the damage keeps it to one hit.
      if (!target || AlreadyHit(*target)) continue;
      RememberHit(*target);
      HitBoxData hit;
      hit.dmg = damage;
      hit.hitPoint = r.point;
      hit.direction = -r.normal;
      hit.hitBackDistance = mBulletData.knockBack;
      hit.damageType = DamageType::Bullet;
      hit.screenShake = mBulletData.screenShake;
      hit.isSmallWeapon = mBulletData.isSmallWeapon;
      target->TakeDamage(hit);
    } else if (layer == GameConstant::LayerMask_Wall() || layer == GameConstant::LayerMask_Ground()) {
      // A result whose point is the origin is passed over without using up the single decal, so a
      // later wall or ground result can still place it.
      if (decalPlaced || IsOrigin(r.point)) continue;
      decalPlaced = true;
      if (!mDecalGo.empty()) world().Instantiate(mDecalGo.path, r.point, transform().rotation());
    } else if (layer == GameConstant::LayerMask_Breakable) {
      if (auto* building = struck.GetComponentInParent<IBuilding>(true); building && building->IsEasyBreak())
        building->ChangeToPartBuilding();
    }
  }
  if (engine::Rigidbody* body = mRb.Get()) body->SetIsKinematic(false);  // it falls and rolls
  // Reached after any non-empty sweep, even if every result was skipped above, so the can strikes
  // in one step only.
  isHitDestory = true;
  OnHitDestroy(8);
}

void BulletShoumaiji::Explosion(const Vec3& position, const engine::Quat& /*rot*/) {
  // The effect is laid at height 0, while the splash below stays centred on the can's real
  // position.
  if (!mExplosionEffect.empty())
    world().Instantiate(mExplosionEffect.path, Vec3(position.x, 0, position.z), engine::math::Identity());
  SplashRules splash;
  splash.radius = ExplosionRadius;
  splash.damage = damage;
  splash.damageType = DamageType::Bullet;
  splash.oncePerHealth = true;
  splash.pushAway = true;
  Splash(position, splash);
}

void BulletShoumaiji::OnPoolReset() {
  BulletBase::OnPoolReset();
  mColaTrans.Reset();
  mRb.Reset();
  durationTime = 0;
  isHitDestory = false;
}

}  // namespace game
