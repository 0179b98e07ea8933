/*
 * Moves a fired bullet by its launch speed every physics step and resolves what it meets. Fire
 * resets the state of the last flight and schedules LifeOver; FixedUpdate advances the transform,
 * then Sweep casts a sphere ahead and deals the damage. Either Stop or LifeOver ends the flight
 * and hands the object to MainEnemyPool with a delay. Both clear b_CanHit and startSpeed, so a
 * bullet waiting for the pool neither moves nor hits.
 */
#include "game/base/defence/towers/BulletTower.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/fx/LineRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/base/defence/MainSceneEnemy.h"
#include "game/base/defence/SpawnPointCycle.h"
#include "game/base/defence/towers/MainEnemyPool.h"
#include "game/combat/actor/HitBoxData.h"

#include <algorithm>

namespace game {

static const bool kBulletTowerReg = engine::RegisterComponent<BulletTower>("BulletTower");

namespace {

struct SweepLayers {
  int attacker, wall, ground;
  uint32_t mask;
};

// Attackers, walls and ground, by name.
const SweepLayers& Layers() {
  // Resolved on the first sweep and kept for the rest of the process, so no names are looked up
  // per step.
  static const SweepLayers l = [] {
    SweepLayers s{engine::Layers::NameToLayer("HubAttacker"), engine::Layers::NameToLayer("Wall"),
                  engine::Layers::NameToLayer("Ground"), 0};
    s.mask = engine::Layers::Bit(s.attacker) | engine::Layers::Bit(s.wall) | engine::Layers::Bit(s.ground);
    return s;
  }();
  return l;
}

}  // namespace

void BulletTower::Fields(engine::FieldList<BulletTower>& f) {
  f.Field("go_modle", &BulletTower::go_modle)
      .Field("gradesType", &BulletTower::gradesType)
      .Field("i_TriggerCount", &BulletTower::i_TriggerCount)
      .Field("f_liveTime", &BulletTower::f_liveTime)
      .Field("f_repel", &BulletTower::f_repel)
      .Field("bulletRadius", &BulletTower::bulletRadius)
      .Field("killBack", &BulletTower::killBack);
}

void BulletTower::Awake() {
  if (!line) line = GetComponentInChildren<engine::TrailRenderer>(true);
  // Sized once, because the cast writes straight into this buffer and is told it may use
  // kSweepCapacity entries.
  result_.resize(kSweepCapacity);
  hit_.reserve(16);
}

void BulletTower::Fire(float speed) {
  hit_.clear();
  startSpeed = speed;
  triggerCount = 0;
  if (engine::TrailRenderer* t = line.Get()) t->Clear();
  if (engine::SceneObject* m = go_modle.Get()) m->SetActive(true);
  b_CanHit = true;
  // Drops a life timer or delayed pool return still pending on this object, which would otherwise
  // cut the new flight short.
  engine::Tween::KillTarget(&object());
  // Bound to this object: a bullet destroyed with its scene never calls back.
  engine::Tween::DelayedCall(f_liveTime, [this] { LifeOver(); }).SetTarget(&object());
}

void BulletTower::LifeOver() {
  b_CanHit = false;
  startSpeed = 0;
  if (engine::SceneObject* m = go_modle.Get()) m->SetActive(false);
  if (MainEnemyPool* pool = MainEnemyPool::Instance()) pool->RecyclePool(&object(), kLinger);
}

void BulletTower::Stop() {
  b_CanHit = false;
  if (engine::SceneObject* m = go_modle.Get()) m->SetActive(false);
  startSpeed = 0;
  // Has to come before RecyclePool: the delayed return is bound to the same object, so a later
  // kill would cancel it and the bullet would not reach the pool.
  engine::Tween::KillTarget(&object());
  if (MainEnemyPool* pool = MainEnemyPool::Instance()) pool->RecyclePool(&object(), kLinger);
}

void BulletTower::FixedUpdate() {
  const float distance = startSpeed * world().time().fixedDeltaTime();
  if (distance != 0) transform().SetPosition(transform().position() + transform().forward() * distance);
  // The cast starts from the position already advanced: at 50 units per second and a 0.02 s step
  // the bullet moves 1 unit, then looks 1 unit further.
  if (b_CanHit && distance > 0) Sweep(distance);
}

void BulletTower::Sweep(float distance) {
  const SweepLayers& layers = Layers();
  const engine::Transform& t = transform();
  const engine::Vec3 forward = t.forward();
  const int n = engine::Physics::SphereCastNonAlloc(t.position(), bulletRadius, forward, result_.data(), kSweepCapacity,
                                                   distance, layers.mask, engine::QueryTriggers::Ignore);
  for (int i = 0; i < n; ++i) {
    const engine::RaycastHit& h = result_[static_cast<size_t>(i)];
    if (!h.collider) continue;
    engine::SceneObject& go = h.collider->object();
    // A collider outlives its object's destruction or deactivation until the frame ends.
    if (go.destroyed() || !go.activeInHierarchy()) continue;
    const int layer = go.layer();
    MainSceneEnemy* enemy = layer == layers.attacker ? go.GetComponent<MainSceneEnemy>() : nullptr;
    // A corpse in the making takes no bullet and spends no hit.
    if (enemy && enemy->b_die) continue;
    // Sweeps of neighbouring steps overlap by the sphere's radius and return the same object
    // again. The id is the object's, so several colliders on one object also count once.
    if (std::find(hit_.begin(), hit_.end(), go.instanceId()) != hit_.end()) continue;
    hit_.push_back(go.instanceId());
    if (layer == layers.attacker) {
      if (enemy) {
        HitBoxData hit;
        hit.dmg = i_damge;
        hit.direction = forward * f_repel;
        hit.hitBackDistance = DefenceRandom().Range(0.5f, 1.f);
        enemy->TakeDamage(hit, gradesType, killBack);
      }
      // Counted even when the object on the attacker layer has no MainSceneEnemy: it takes no
      // damage but still uses up a hit.
      ++triggerCount;
    } else if (layer == layers.wall || layer == layers.ground) {
      ++triggerCount;
    }
    // With i_TriggerCount 2, one attacker and then a wall end the flight, and the remaining
    // results of this cast are dropped.
    if (triggerCount >= i_TriggerCount) {
      Stop();
      return;
    }
  }
}

}  // namespace game
