/*
 * Runs a projectile weapon frame by frame: Update advances the cooldown and then either shoots
 * directly or, with IsNeedAim set, steps an aim cycle whose base shot is the same FireOneShoot.
 * CheckAim opens an aim, AimUpdate moves the aim point and releases the shot, and HideTarget
 * returns the state to idle. These steps share AimTargetPos: it places the ring, feeds the next
 * frame's distance and becomes the projectile's target point. A shot goes through SpawnBullet,
 * Launch and, when aimed, EndAimOnHit, whose callback leads back to HideTarget.
 */
#include "game/combat/weapons/WeaponBase.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/ISearchTarget.h"
#include "game/combat/bullets/BulletBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/Callback.h"

namespace game {
namespace {
const bool kReg = engine::RegisterComponent<WeaponBase>("WeaponBase");

// Clamps like the design's formulas do: a minimum above the maximum wins.
float ClampRange(float v, float lo, float hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

void WeaponBase::Awake() {
  Weapon::Awake();
  if (!linked()) return;
  upLayerResolved_ = ResolveUpLayer();
}

// Returns true once a controller was there to ask, whatever index came back, so Update stops
// repeating the lookup. Until then upLayerIndex keeps its -1 and no layer weight is set.
bool WeaponBase::ResolveUpLayer() {
  engine::Animator* a = holderAnimator();
  if (!a || !a->controllerData()) return false;  // the animator may load its controller later
  upLayerIndex = a->GetLayerIndex("Up");
  return true;
}

void WeaponBase::Start() {
  if (!linked()) return;
  if (!CheckReferences()) return;
  Weapon::Start();
}

bool WeaponBase::CheckReferences() {
  if (!mMuzzleGo) {
    MissingReference("muzzle (mMuzzleGo)");
    return false;
  }
  if (mBulletGo.empty()) {
    MissingReference("projectile template (mBulletGo)");
    return false;
  }
  if (!holderAnimator()) {
    MissingReference("holder animator");
    return false;
  }
  return true;
}

void WeaponBase::Update() {
  tempColdTime += world().time().deltaTime();
  if (!upLayerResolved_) upLayerResolved_ = ResolveUpLayer();
  ISearchTarget* h = holder();
  if (upLayerIndex != -1)
    if (engine::Animator* a = holderAnimator()) a->SetLayerWeight(upLayerIndex, h && h->HaveTarget() ? 1.0f : 0.0f);
  if (IsNeedAim) {
    CheckAim();
    AimUpdate();
    return;
  }
  if (CheckCanShoot()) {
    FireOneShoot();
    // Starts from zero instead of keeping the surplus: with a cooldown of 1 s and frames of 0.3 s
    // the counter passes at 1.2, so shots come every 1.2 s.
    tempColdTime = 0;
  }
}

bool WeaponBase::CheckCanShoot() {
  ISearchTarget* h = holder();
  return h && GameManager::mGameState() == GameState::Playing && tempColdTime >= AttackCooldown && h->CanFire();
}

// ---- aiming --------------------------------------------------------------------------------

void WeaponBase::CheckAim() {
  // The cooldown goes on counting during an aim, but isAiming blocks a new one until HideTarget,
  // so a slow projectile can delay the next aim beyond AttackCooldown.
  if (isAiming || !CheckCanShoot()) return;
  isAiming = true;
  if (engine::Animator* a = holderAnimator()) a->SetTrigger(AniAim);
  tempAimTime = 0;
  ShowTarget();
}

void WeaponBase::ShowTarget() {
  if (ISearchTarget* h = holder()) h->SetIsAiming(true);
  AimTargetPos = CalculateAimTarget();
  if (engine::SceneObject* ring = targetIndicatorGo.Get()) {
    ring->SetActive(true);
    engine::Transform& t = ring->transform();
    t.SetPosition({AimTargetPos.x, kIndicatorHeight, AimTargetPos.z});
    t.SetLocalScale(engine::Vec3(0));
    // The ring's scale is twice this radius. An ExplosionRadius of 3 grows it to 6; with radius 0
    // and a GroundEffectRange of 4, r is 2 and the ring grows to 4.
    const float r = ExplosionRadius != 0 ? ExplosionRadius : GroundEffectRange * 0.5f;
    engine::Tween::KillTarget(&t);  // a grow still running from an aim that ended early
    engine::Tween::Scale(&t, engine::Vec3(2 * r), kIndicatorGrowSeconds);
  }
  if (engine::SceneObject* disc = targetIndicatorGo2.Get()) disc->transform().SetLocalScale(engine::Vec3(0));
}

void WeaponBase::AimUpdate() {
  if (!isAiming) return;
  tempAimTime += world().time().deltaTime();
  // Runs before the time check so that the shot leaves for this frame's aim point; once fired,
  // UpdateTarget keeps the point fixed.
  UpdateTarget();
  // A target gone this frame ended the aim (and cleared "fired"): no shot at nothing.
  if (!isAiming) return;
  if (tempAimTime >= AimTime && !isAimingFired) {
    AimedShot();
    isAimingFired = true;
  }
  ISearchTarget* h = holder();
  if (!h || !h->HaveTarget()) HideTarget();
}

void WeaponBase::AimedShot() {
  FireOneShoot();
  tempColdTime = 0;
}

void WeaponBase::UpdateTarget() {
  ISearchTarget* h = holder();
  if (!h || !h->TargetTrans()) {
    HideTarget();
    return;
  }
  const float dt = world().time().deltaTime();
  if (!isAimingFired) {
    if (isLockAiming)
      AimTargetPos = CalculateAimTarget();
    else
      AimTargetPos = engine::math::MoveTowards(AimTargetPos, CalculateAimTarget(), aimSpeed * dt);
  }
  if (engine::SceneObject* ring = targetIndicatorGo.Get()) {
    engine::Transform& t = ring->transform();
    t.SetPosition({AimTargetPos.x, kIndicatorHeight, AimTargetPos.z});
    // Progress from 0 to 1, and 1 at once when AimTime is zero, which avoids the division. With
    // AimTime 2 and 0.5 s elapsed, p is 0.25: the ring spins at 75% of MaxRotateSpeed and the disc
    // is scaled to 0.2175.
    const float p = AimTime > 0 ? engine::math::Clamp01(tempAimTime / AimTime) : 1.0f;
    t.Rotate({0, 0, dt * MaxRotateSpeed * (1 - p)});
    if (engine::SceneObject* disc = targetIndicatorGo2.Get()) disc->transform().SetLocalScale(engine::Vec3(kInnerDiscScale * p));
  }
}

// Puts the point on the holder's forward line and walks only its distance towards the target's, so
// turning the holder swings the result at once. With aimSpeed 2 and a 0.02 s frame the step is
// 0.04: a previous distance of 5 and a target at 8 give 5.04, while a gap under 0.1 takes the
// target's distance directly. Without a target the old point is returned.
engine::Vec3 WeaponBase::CalculateAimTarget() const {
  ISearchTarget* h = holder();
  engine::Transform* target = h ? h->TargetTrans() : nullptr;
  if (!target) return AimTargetPos;
  const engine::Transform& me = h->MyTrans();
  const engine::Vec3 m = me.position();
  // The aim point carries aimHeight; measured with it, a near target's aim distance would creep
  // outwards every frame (by more at higher frame rates) instead of resting at the minimum.
  const float a = engine::math::Distance(m, AimTargetPos - engine::Vec3(0, aimHeight, 0));
  const float b = engine::math::Distance(m, target->position());
  const float step = aimSpeed * world().time().deltaTime();
  float d = b;
  if (std::abs(a - b) >= 0.1f) d = a > b ? a - step : a + step;
  d = ClampRange(d, AttackMinRange, AttackRange);
  return m + me.forward() * d + engine::Vec3(0, aimHeight, 0);
}

void WeaponBase::HideTarget() {
  if (engine::SceneObject* ring = targetIndicatorGo.Get()) ring->SetActive(false);
  if (ISearchTarget* h = holder()) h->SetIsAiming(false);
  isAiming = false;
  isAimingFired = false;
}

// ---- shots ---------------------------------------------------------------------------------

void WeaponBase::FireOneShoot() {
  FireTrigger(AniShoot);
  engine::Transform* muzzle = mMuzzleGo.Get();
  if (!muzzle) return;
  BulletBase* bullet = SpawnBullet(muzzle->position(), MuzzleRotation());
  if (UserType == game::UserType::Player) PlayFeedback(attackFeedback);
  if (bullet) {
    Launch(*bullet, BaseBulletData());
    if (IsNeedAim) EndAimOnHit(*bullet);
  }
  if (!muzzleEffectGo.empty()) world().Instantiate(muzzleEffectGo.path, muzzle);
}

BulletData WeaponBase::BaseBulletData() const {
  BulletData d;
  d.damage = Damage;
  d.explosionRadius = ExplosionRadius;
  d.explosionDamage = ExplosionDamage;
  d.groundEffectRange = GroundEffectRange;
  d.isForceToTarget = IsNeedAim;
  d.targetPoint = IsNeedAim ? AimTargetPos : engine::Vec3(0);
  d.continueTime = DurationTime;
  d.damageType = DamageType::None;
  return d;
}

engine::Quat WeaponBase::MuzzleRotation() const {
  engine::Transform* muzzle = mMuzzleGo.Get();
  return muzzle ? engine::math::LookRotation(muzzle->forward()) : engine::math::Identity();
}

BulletBase* WeaponBase::SpawnBullet(const engine::Vec3& position, const engine::Quat& rotation) const {
  return BulletPool::Spawn(mBulletGo, position, rotation);
}

BulletBase* WeaponBase::SpawnBullet(const engine::Vec3& position, const engine::Vec3& forward) const {
  return SpawnBullet(position, engine::math::LookRotation(forward));
}

// The direction is read from the bullet, so the rotation given to SpawnBullet decides where it is
// sent.
void WeaponBase::Launch(BulletBase& bullet, const BulletData& data) const {
  bullet.InitBullet(UserType, bullet.transform().forward(), data);
}

void WeaponBase::EndAimOnHit(BulletBase& bullet) {
  // Bound to this weapon: a projectile that outlives it calls nothing.
  bullet.SetHitCallback(Callback<>(this, &WeaponBase::HideTarget));
}

}  // namespace game
