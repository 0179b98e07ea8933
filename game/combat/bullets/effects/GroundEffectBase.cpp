/*
 * Hurts actors that stay in a trigger zone and puts the zone out when its burn time ends.
 * InitByBulletData arms a zone left by a bullet, Update counts fireTime down, and FireOut turns
 * off collider, flames and marker before releasing the object. OnTriggerStay does not look at the
 * countdown; disabling the collider is what ends the damage.
 */
#include "game/combat/bullets/effects/GroundEffectBase.h"

#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/RateLimit.h"
#include "game/data/types/GameConstant.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<GroundEffectBase>("GroundEffectBase");
}

void GroundEffectBase::Fields(engine::FieldList<GroundEffectBase>& f) {
  f.Field("ActiveLayerMask", &GroundEffectBase::ActiveLayerMask)
      .Field("damage", &GroundEffectBase::damage)
      .Field("fireTime", &GroundEffectBase::fireTime)
      .Field("IsFireForever", &GroundEffectBase::IsFireForever)
      .Field("indicatorGo", &GroundEffectBase::indicatorGo)
      .Field("DamageType", &GroundEffectBase::DamageType)
      .Field("effectTime", &GroundEffectBase::effectTime);
}

void GroundEffectBase::Awake() {
  if (IsFireForever) IsFiring = true;
}

// Parked: what a fresh zone has not seen yet goes.
void GroundEffectBase::OnPoolReset() {
  mLastHitTimeDict.clear();
  // Update and FireOut return early while this is set, so a reused zone would never go out if it
  // stayed true.
  isFireout = false;
  IsFiring = false;
}

void GroundEffectBase::OnPoolSpawn() { IsFiring = IsFireForever; }  // as Awake after the reset

void GroundEffectBase::InitByBulletData(const BulletData& data) {
  ActiveLayerMask.value = data.ActiveLayerMask;
  damage = data.damage;
  fireTime = data.continueTime;
  // The range is used as the scale itself, on all three axes, so 2 gives twice the size of 1,
  // height included.
  transform().SetLocalScale(engine::Vec3(data.groundEffectRange));
  // Update skips the countdown while this flag is set, so it is cleared even if the prefab had it
  // on.
  IsFireForever = false;
  IsFiring = true;
}

void GroundEffectBase::Update() {
  if (!IsFiring || isFireout || IsFireForever) return;
  // Scaled time, unlike the real time of the hit limit: slow motion stretches the burn but not the
  // gap between hits.
  fireTime -= world().time().deltaTime();
  if (fireTime <= 0) FireOut();
}

void GroundEffectBase::FireOut() {
  if (isFireout) return;
  isFireout = true;
  if (auto* zone = GetComponent<engine::Collider>()) zone->SetEnabled(false);
  if (auto* flames = GetComponentInChildren<engine::ParticleSystem>()) flames->Stop();
  if (engine::SceneObject* marker = indicatorGo.Get()) marker->SetActive(false);
  world().Service<engine::PrefabPool>().Release(&object(), kRemoveDelay);  // a zone of the scene is destroyed
}

void GroundEffectBase::OnTriggerStay(engine::Collider& other) {
  const double now = world().time().realtimeSinceStartup();
  const int layer = other.object().layer();
  if (!ActiveLayerMask.Contains(layer)) return;
  if (layer != GameConstant::LayerMask_Player() && layer != GameConstant::LayerMask_Enemy()) return;
  IHealth* target = IHealth::Find(other);
  // Accept comes after the null test because it needs the target and records the hit. With
  // effectTime 0.5, a hit at 10.0 blocks one at 10.4 and lets one at 10.6 through.
  if (!target || !RateLimit::Accept(mLastHitTimeDict, *target, now, effectTime)) return;
  HitBoxData hit;
  hit.dmg = damage;
  hit.hitPoint = other.ClosestPoint(transform().position());
  hit.direction = engine::Vec3(0, 1, 0);
  hit.damageType = DamageType;
  target->TakeDamage(hit);
}

}  // namespace game
