/*
 * Takes a bullet from launch to its end. InitBullet fixes side, mask, damage and speed; a derived
 * kind then moves the bullet and calls Sweep or Overlap, and ResolveDirectHits or Splash turns the
 * colliders found into damage, effects and broken buildings. Both queries write into buffers that
 * belong to the bullet, so a second query of the same sort replaces the results of the first. The
 * resolving methods share one list of struck ids, which keeps a target from being hurt twice.
 * Ending goes through BulletPool, and OnPoolReset clears what the flight left behind.
 */
#include "game/combat/bullets/BulletBase.h"

#include "engine/core/Layers.h"
#include "engine/core/PrefabPool.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IEnemyContainer.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/bullets/IBuilding.h"
#include "game/combat/bullets/IRacePlayer.h"
#include "game/combat/bullets/IShatterPart.h"
#include "game/data/save/GameData.h"

#include <cmath>

namespace game {

using engine::Vec3;

namespace {

// The hit list stores instance ids instead of pointers, so an entry cannot dangle once its target
// is destroyed. A health that is not an engine object answers 0.
uint64_t IdOf(const IHealth& h) {
  auto* o = dynamic_cast<const engine::Object*>(&h);
  return o ? o->instanceId() : 0;
}

// A result that still counts: its collider and object are live.
bool Usable(const engine::Collider* c) {
  if (!c || c->destroyed() || !c->isActiveAndEnabled()) return false;
  const engine::SceneObject& o = c->object();
  return !o.destroyed() && o.activeInHierarchy();
}

// What the engine's own components keep between flights: tweens, particles, trails, motion.
// Depth first, last child first; by recursion, so that parking a bullet allocates nothing.
void ResetEngineParts(engine::Transform& t) {
  // Tweens can be bound to the transform or to its object, so both are cancelled; one left running
  // would go on moving the bullet in its next flight.
  engine::Tween::KillTarget(&t);
  engine::Tween::KillTarget(&t.object());
  for (auto& c : t.object().components()) {
    if (auto* ps = dynamic_cast<engine::ParticleSystem*>(c.get())) ps->Clear();
    else if (auto* trail = dynamic_cast<engine::TrailRenderer*>(c.get())) trail->Clear();
    else if (auto* rb = dynamic_cast<engine::Rigidbody*>(c.get())) {
      rb->SetVelocity(Vec3(0));
      rb->SetAngularVelocity(Vec3(0));
    }
  }
  const auto& children = t.children();
  for (size_t i = children.size(); i-- > 0;) ResetEngineParts(*children[i]);
}

}  // namespace

void BulletBase::InitBullet(UserType from, const Vec3& /*lookAt*/, const BulletData& bulletData) {
  userType_ = from;
  // Any side other than Enemy gets the player mask. Sweeps and overlaps read the result from
  // activeLayerMask_, so nothing can be hit before this has run.
  activeLayerMask_ = from == UserType::Enemy ? mFromEnemyLayerMask.value : mFromPlayerLayerMask.value;
  mBulletData = bulletData;
  mBulletData.ActiveLayerMask = activeLayerMask_;
  damage = bulletData.damage;
  // This has to come before startVelocity is computed. With data speed 25 the launch velocity is
  // forward times 25; with 0 the current startSpeed stays in use.
  if (bulletData.startSpeed != 0) startSpeed = bulletData.startSpeed;
  startVelocity = transform().forward() * startSpeed;
  if (FeedbackPlayer* fly = flyFeedbacks.Get(); fly && from == UserType::Player) fly->PlayFeedbacks();
  // Called last, so a kind's InitSub sees the finished data, mask and velocity.
  InitSub();
}

void BulletBase::Update() {
  mTimeElapse += world().time().deltaTime();
  // Running out of time skips OnHitDestroy, so OnHitCallBack is not called for a bullet that
  // expires.
  if (maxLifeTime > 0 && mTimeElapse >= maxLifeTime) DestroySelf();
}

void BulletBase::OnHitDestroy(float destroyTime) {
  // Taken out first: the callback may launch another bullet, or end this one again.
  Callback<> callback = std::move(OnHitCallBack);
  // A moved-from callback is not certain to be empty, so it is cleared explicitly; a nested end
  // then finds nothing left to call.
  OnHitCallBack = {};
  callback();
  DestroySelf(destroyTime);
}

void BulletBase::DestroySelf(float delay) { BulletPool::Release(&object(), delay); }

// The sweep and overlap buffers are left alone on purpose: their contents are overwritten by the
// next query, and keeping them spares a reused bullet the allocation. Kinds with flight state of
// their own extend this and call it first.
void BulletBase::OnPoolReset() {
  mBulletData = {};
  OnHitCallBack = {};
  startVelocity = Vec3(0);
  _racePlayer.Reset();
  mTimeElapse = 0;
  userType_ = UserType::Player;
  activeLayerMask_ = 0;
  hittedGoList_.clear();
  ResetEngineParts(transform());
}

Vec3 BulletBase::StraightSweepDirection() const {
  // The nudge is tiny: a level forward of (0, 0, 1) becomes about (0, 0.001, 1), a rise of roughly
  // one centimetre over ten metres.
  return NormalizeOrZero(transform().forward() + Vec3(0, 0.001f, 0));
}

int BulletBase::Sweep(float radius, const Vec3& direction, float distance) {
  // The buffer is sized at the first sweep, so a bullet that never sweeps pays nothing. Results
  // beyond kSweepCapacity are not reported.
  if (sweep_.empty()) sweep_.resize(kSweepCapacity);
  int n = engine::Physics::SphereCastNonAlloc(transform().position(), radius, direction, sweep_.data(), kSweepCapacity,
                                              distance, activeLayerMask_);
  // Usable results are packed to the front in their old order. If the middle one of three is
  // dropped, the third moves to slot 1 and 2 is returned. The write index never passes the read
  // index, so no unread result is lost.
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (Usable(sweep_[static_cast<size_t>(i)].collider)) sweep_[static_cast<size_t>(kept++)] = sweep_[static_cast<size_t>(i)];
  return kept;
}

int BulletBase::Overlap(const Vec3& center, float radius) { return Overlap(center, radius, activeLayerMask_); }

int BulletBase::Overlap(const Vec3& center, float radius, uint32_t mask) {
  if (overlap_.empty()) overlap_.resize(kOverlapCapacity);
  int n = engine::Physics::OverlapSphereNonAlloc(center, radius, overlap_.data(), kOverlapCapacity, mask);
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (Usable(overlap_[static_cast<size_t>(i)])) overlap_[static_cast<size_t>(kept++)] = overlap_[static_cast<size_t>(i)];
  return kept;
}

bool BulletBase::AlreadyHit(const IHealth& h) const {
  const uint64_t id = IdOf(h);
  for (uint64_t e : hittedGoList_)
    if (e == id) return true;
  return false;
}

void BulletBase::RememberHit(const IHealth& h) { hittedGoList_.push_back(IdOf(h)); }

// Handles each result by layer: actors are damaged once per health, walls get an effect and may
// break, and other layers are ignored. Damage and breaking can remove objects that later results
// refer to, hence the fresh Usable test on every pass.
BulletBase::DirectHitSummary BulletBase::ResolveDirectHits(int count, const DirectHitRules& rules) {
  DirectHitSummary summary;
  const Vec3 position = transform().position();
  const Vec3 forward = transform().forward();
  bool wallEffectPlaced = false;
  for (int i = 0; i < count; ++i) {
    const engine::RaycastHit& r = sweep_[static_cast<size_t>(i)];
    if (!Usable(r.collider)) continue;  // an earlier hit of this sweep took it away
    engine::SceneObject& struck = r.collider->object();
    const int layer = struck.layer();
    if (IsActorLayer(layer)) {
      IHealth* target = IHealth::Find(*r.collider);
      if (!target || AlreadyHit(*target)) continue;
      // Cleared only after the AlreadyHit test, so just the latest target is protected. Results in
      // the order A, A, B, A damage A, then B, then A again.
      if (rules.rememberLastOnly) ClearHitList();
      RememberHit(*target);
      Vec3 point = r.point, normal = r.normal;
      // The physics query reports a zero point in this case. The bullet's own position stands in,
      // and the reversed flight direction as normal makes the hit push along the flight.
      if (IsOrigin(point)) {  // the sweep started inside this collider
        point = position;
        normal = -forward;
      }
      HitBoxData hit;
      hit.dmg = damage;
      hit.hitPoint = point;
      hit.direction = -normal;
      hit.damageType = DamageType::Bullet;
      if (!rules.plainHitRecord) {
        hit.hitBackDistance = mBulletData.knockBack;
        hit.screenShake = mBulletData.screenShake;
        hit.isSmallWeapon = rules.smallWeaponFromData && mBulletData.isSmallWeapon;
      }
      // Runs after the hit is filled in and before TakeDamage, so whatever a kind changes here
      // takes effect.
      PrepareActorHit(r, *target, hit);
      target->TakeDamage(hit);
      ++summary.actorsDamaged;
      SpawnEffect(mEffectHitBody, point, -normal);
      AfterActorHit(r, *target, hit);
    } else if (IsWallLayer(layer)) {
      summary.wallStruck = true;
      // With wallEffectAtEachPoint off, three wall results give one effect at the first point and
      // two at the bullet. A zero point is no real contact and also falls back to the bullet.
      if (!IsOrigin(r.point) && (rules.wallEffectAtEachPoint || !wallEffectPlaced)) {
        SpawnEffect(mEffectHitWall, r.point, -r.normal);
        wallEffectPlaced = true;
      } else {
        SpawnEffectAtBullet(mEffectHitWall);
      }
      if (layer == GameConstant::LayerMask_Breakable && rules.breakBuildings)
        if (auto* building = struck.GetComponentInParent<IBuilding>(true); building && building->IsEasyBreak())
          building->ChangeToPartBuilding();
    }
  }
  return summary;
}

// One call either steers or scans, never both, so a target found now is first steered toward on
// the next call. Without a followCurve the strength is 0 and the bullet keeps both its heading and
// its target.
void BulletBase::Home(engine::Ref<engine::Transform>& followTarget, engine::Ref<IEnemy>& lastHit, float scanRange) {
  engine::Transform& t = transform();
  if (engine::Transform* target = followTarget.Get()) {
    const float a = mBulletData.followCurve ? mBulletData.followCurve->Evaluate(mTimeElapse) : 0;
    if (a > 0) {
      Vec3 g = target->position() - t.position();
      g.y = 0;  // homing never aims up or down
      // The strength weighs the target direction against the current heading. For a target square
      // to the side, 1 turns the bullet 45 degrees in one call and 0.5 about 27.
      t.SetForward(NormalizeOrZero(t.forward() + a * NormalizeOrZero(g)));
    }
    return;
  }
  IEnemyContainer* container = IEnemyContainer::Instance();
  if (!container) return;
  if (IEnemy* enemy = container->GetNearestTarget(t.position(), scanRange, lastHit.Get())) {
    followTarget = enemy->Trans();
    // The exclusion covers one choice only: once another target is taken, the enemy struck before
    // may be picked again by a later scan.
    lastHit.Reset();
  }
}

bool BulletBase::AimLevelAt(float& flightTime) {
  Vec3 offset = mBulletData.targetPoint - transform().position();
  offset.y = 0;
  const float d = std::sqrt(offset.x * offset.x + offset.z * offset.z);
  if (d <= 1e-5f) {
    startVelocity = Vec3(0);
    return false;
  }
  // An offset of (3, 5, 4) loses its height and is 5 long; at startSpeed 10 the velocity is (6, 0,
  // 8) and the flight time 0.5 seconds.
  startVelocity = offset / d * startSpeed;
  flightTime = d / startSpeed;
  return true;
}

void BulletBase::Splash(const Vec3& position, const SplashRules& rules) {
  const int n = Overlap(position, rules.radius);
  for (int i = 0; i < n; ++i) {
    engine::Collider* c = overlap_[static_cast<size_t>(i)];
    if (!Usable(c)) continue;  // an earlier hit of this splash took it away
    engine::SceneObject& o = c->object();
    const int layer = o.layer();
    // Points from the struck object to the centre, and is zero when the two coincide. For a centre
    // at the origin and an object at (2, 0, 0) it is (-1, 0, 0); pushAway flips it to (1, 0, 0).
    const Vec3 toward = NormalizeOrZero(position - o.transform().position());
    if (IsActorLayer(layer)) {
      IHealth* target = IHealth::Find(*c);
      if (!target) continue;
      // Without this rule a target with three colliders in the sphere takes the damage three
      // times.
      if (rules.oncePerHealth) {
        if (AlreadyHit(*target)) continue;
        RememberHit(*target);
      }
      HitBoxData hit;
      hit.dmg = rules.damage;
      hit.hitPoint = position;
      hit.direction = rules.pushAway ? -toward : toward;
      hit.damageType = rules.damageType;
      hit.isSmallWeapon = rules.smallWeaponFromData && mBulletData.isSmallWeapon;
      target->TakeDamage(hit);
    } else if (layer == GameConstant::LayerMask_Breakable) {
      // Unlike a direct hit, a splash does not ask IsEasyBreak first.
      if (auto* building = o.GetComponentInParent<IBuilding>(true))
        building->ChangeToPartBuildingWithRayCast(position, rules.radius, toward, 20, Vec3(20, 20, 20));
    } else if (layer == GameConstant::LayerMask_Shatter) {
      if (auto* part = o.GetComponentInParent<IShatterPart>(true)) part->HitByRaycast(position, toward, 0);
    }
  }
}

void BulletBase::SpawnEffect(const engine::PrefabRef& effect, const Vec3& position, const Vec3& eulerDegrees) {
  if (effect.empty()) return;
  const engine::Quat rotation = engine::math::Euler(eulerDegrees);
  // Hit effects come many times a second: from the pool, back to it when their particles end.
  world().Service<engine::PrefabPool>().Spawn(effect.path, position, rotation);
}

void BulletBase::SpawnEffectAtBullet(const engine::PrefabRef& effect) {
  if (effect.empty()) return;
  world().Service<engine::PrefabPool>().Spawn(effect.path, transform().position(), transform().rotation());
}

engine::Quat BulletBase::RandomRotation() const {
  // Shoemake's method: three uniform numbers give a uniform unit quaternion.
  engine::Random& rnd = world().random();
  // The factor 6.2831853 is two pi and turns a draw into an angle. The squares of a and b add up
  // to 1, which gives unit length: u1 = 0.25 yields about 0.866 and 0.5.
  const float u1 = rnd.Value(), u2 = rnd.Value() * 6.2831853f, u3 = rnd.Value() * 6.2831853f;
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return engine::Quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3));
}

bool BulletBase::InRace() { return GameData::Instance().CurrentGameType == GameType::Race; }

bool BulletBase::IsActorLayer(int layer) {
  return layer == GameConstant::LayerMask_Player() || layer == GameConstant::LayerMask_Enemy();
}

// Breakable counts as wall too, so a building sets wallStruck whether or not it breaks.
bool BulletBase::IsWallLayer(int layer) {
  return layer == GameConstant::LayerMask_Wall() || layer == GameConstant::LayerMask_Ground() ||
         layer == GameConstant::LayerMask_Breakable;
}

Vec3 BulletBase::NormalizeOrZero(const Vec3& v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return len > 1e-5f ? v / len : Vec3(0);
}

}  // namespace game
