/*
 * Runs a firing range in which every lane works on its own timer, launching pooled bullets or
 * switching one lasting stream on and off. Awake prepares the lane states and streams and
 * registers this object as the enemy container, so homing bullets can find the dummies through
 * GetNearestTarget. Update pairs lanes and state_ by index, so lanes must not grow after Awake.
 */
#include "game/combat/bullets/BulletRangeDemo.h"

#include "engine/core/World.h"
#include "game/combat/bullets/kinds/BulletContinueBase.h"
#include "game/combat/bullets/BulletPool.h"
#include "game/combat/bullets/RangeDummy.h"
#include "game/data/config/ConfigAssetLoader.h"
#include "game/framework/core/SeamSlot.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletRangeDemo>("BulletRangeDemo");
}

void BulletRangeDemo::Lane::Fields(engine::FieldList<Lane>& f) {
  f.Field("bullet", &Lane::bullet)
      .Field("muzzle", &Lane::muzzle)
      .Field("aim", &Lane::aim)
      .Field("interval", &Lane::interval)
      .Field("firstShot", &Lane::firstShot)
      .Field("stream", &Lane::stream)
      .Field("side", &Lane::side)
      .Field("damage", &Lane::damage)
      .Field("knockBack", &Lane::knockBack)
      .Field("explosionRadius", &Lane::explosionRadius)
      .Field("explosionDamage", &Lane::explosionDamage)
      .Field("pierce", &Lane::pierce)
      .Field("follow", &Lane::follow)
      .Field("smallWeapon", &Lane::smallWeapon)
      .Field("groundEffectRange", &Lane::groundEffectRange)
      .Field("continueTime", &Lane::continueTime)
      .Field("attackRange", &Lane::attackRange);
}

void BulletRangeDemo::Fields(engine::FieldList<BulletRangeDemo>& f) {
  f.Field("lanes", &BulletRangeDemo::lanes)
      .Field("dummies", &BulletRangeDemo::dummies)
      .Field("followCurve", &BulletRangeDemo::followCurve)
      .Field("running", &BulletRangeDemo::running);
}

void BulletRangeDemo::Awake() {
  SeamSlot<IEnemyContainer>::Register(this);
  // A copy made once and shared by all homing shots; later changes to followCurve do not reach it.
  curve_ = std::make_shared<const ValueCurve>(followCurve);
  state_.assign(lanes.size(), {});
  for (size_t i = 0; i < lanes.size(); ++i) {
    // Starts the timer partway so the first shot comes after firstShot seconds: interval 2 and
    // firstShot 0.5 start it at 1.5.
    state_[i].timer = lanes[i].interval - lanes[i].firstShot;
    if (!lanes[i].stream) continue;
    engine::Transform* muzzle = lanes[i].muzzle.Get();
    if (!muzzle || lanes[i].bullet.empty()) continue;
    if (engine::SceneObject* o = world().Instantiate(lanes[i].bullet.path, muzzle))
      if (auto* s = o->GetComponent<BulletContinueBase>()) {
        s->InitBullet(lanes[i].side, engine::Vec3(0), BulletData{});
        // The stream is set up with empty data and kept silent; its real data comes with
        // StartFire.
        s->StopFire();
        state_[i].stream = s;
      }
  }
}

void BulletRangeDemo::OnDestroy() { SeamSlot<IEnemyContainer>::Unregister(this); }

void BulletRangeDemo::Update() {
  if (!running) {
    for (LaneState& s : state_)
      if (BulletContinueBase* stream = s.stream.Get(); stream && stream->IsFiring()) stream->StopFire();
    // Lane timers stand still while the range is not running.
    return;
  }
  const float dt = world().time().deltaTime();
  for (size_t i = 0; i < lanes.size(); ++i) {
    LaneState& s = state_[i];
    s.timer += dt;
    if (s.timer < lanes[i].interval) continue;
    // Subtracting keeps the remainder, so the rate does not drift: at interval 0.5 a timer of 0.52
    // carries 0.02 over. A lane acts at most once per frame.
    s.timer -= lanes[i].interval;
    if (BulletContinueBase* stream = s.stream.Get()) {
      s.on = !s.on;
      if (s.on) stream->StartFire(DataFor(lanes[i]));
      else stream->StopFire();
      continue;
    }
    Fire(lanes[i]);
  }
}

BulletData BulletRangeDemo::DataFor(const Lane& lane) const {
  BulletData d;
  d.damage = lane.damage;
  d.knockBack = lane.knockBack;
  d.explosionRadius = lane.explosionRadius;
  d.explosionDamage = lane.explosionDamage;
  d.PierceTime = lane.pierce;
  d.IsFollow = lane.follow;
  // Bullets share ownership of the curve, so it stays valid for those still in flight.
  d.followCurve = lane.follow ? curve_ : nullptr;
  d.isSmallWeapon = lane.smallWeapon;
  d.groundEffectRange = lane.groundEffectRange;
  d.continueTime = lane.continueTime;
  d.attackRange = lane.attackRange;
  // The aim is read at each shot, so moving it redirects later shots but not bullets already
  // launched.
  if (engine::Transform* aim = lane.aim.Get()) {
    d.isForceToTarget = true;
    d.targetPoint = aim->position();
  }
  return d;
}

void BulletRangeDemo::Fire(const Lane& lane) {
  engine::Transform* muzzle = lane.muzzle.Get();
  if (!muzzle) return;
  BulletBase* b = BulletPool::Spawn(lane.bullet, muzzle->position(), muzzle->rotation());
  if (!b) return;
  b->InitBullet(lane.side, muzzle->forward(), DataFor(lane));
  ++shots_;
}

IEnemy* BulletRangeDemo::GetNearestTarget(const engine::Vec3& position, float range, const IEnemy* excludeEnemy) {
  IEnemy* best = nullptr;
  float bestDistance = range;
  for (auto& ref : dummies) {
    RangeDummy* d = ref.Get();
    if (!d || d == excludeEnemy || !d->object().activeInHierarchy()) continue;
    engine::Vec3 offset = d->transform().position() - position;
    offset.y = 0;
    const float distance = glm::length(offset);
    // Distance is measured on the ground plane, so a dummy offset by (3, 8, 4) is 5 away. One
    // exactly at range still counts, and of two equally near the earlier in the list wins.
    if (distance < 9999 && distance <= range && (!best || distance < bestDistance)) {
      best = d;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace game
