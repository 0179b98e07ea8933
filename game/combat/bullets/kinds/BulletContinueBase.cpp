/*
 * Switches a particle stream on and off and turns its particle contacts into rate-limited hits.
 * StartFire copies damage, push and shake from the launch data, and Hit reads those copies for
 * each target it accepts, so the numbers hold until the next start.
 */
#include "game/combat/bullets/kinds/BulletContinueBase.h"

#include "engine/core/World.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/RateLimit.h"
#include "game/framework/core/QuindleUtils.h"

#include <algorithm>

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletContinueBase>("BulletContinueBase");
}

void BulletContinueBase::Awake() {
  if (engine::ParticleSystem* p = bulletParticle.Get()) {
    p->playOnAwake = false;  // the particle object may wake after this one
    // Clearing the flag does not help if the particles woke first and are already playing, so they
    // are stopped as well.
    p->Stop();
  }
}

void BulletContinueBase::StartFire(const BulletData& data) {
  // A second start changes nothing while firing; new numbers take effect only after StopFire.
  if (isFiring_) return;
  isFiring_ = true;
  engine::ParticleSystem* p = bulletParticle.Get();
  if (p) {
    p->velocityOverLifetimeEnabled = true;
    p->velocityOverLifetime.z = data.attackRange;
  }
  damage = data.damage;
  hitBack = data.knockBack;
  ScreenShake = data.screenShake;
  // Played last, so the particle speed and the hit values are in place before the stream begins.
  if (p) p->Play();
}

void BulletContinueBase::StopFire() {
  if (engine::ParticleSystem* p = bulletParticle.Get()) p->Stop();
  isFiring_ = false;
}

void BulletContinueBase::Hit(engine::SceneObject& other) {
  const double now = world().time().realtimeSinceStartup();
  IHealth* target = IHealth::Find(other);
  if (!target || !RateLimit::Accept(mLastHitTimeDict, *target, now, effectTime)) return;
  HitBoxData hit;
  // Damage 10 gives 7 to 13; damage 2 with a roll of -3 would give -1 and is raised to 1.
  hit.dmg = std::max(1, damage + QuindleUtils::RandomInt(-3, 3));
  hit.hitPoint = other.transform().position();
  hit.direction = NormalizeOrZero(other.transform().position() - transform().position());
  hit.hitBackDistance = hitBack;
  hit.damageType = DamageType::None;
  hit.screenShake = ScreenShake;
  hit.isSmallWeapon = mBulletData.isSmallWeapon;
  target->TakeDamage(hit);
}

void BulletContinueBase::TestFire() {
  BulletData data;
  data.damage = QuindleUtils::RandomInt(1, 19);
  data.attackRange = static_cast<float>(QuindleUtils::RandomInt(1, 19));
  data.continueTime = world().random().Range(1.0f, 5.0f);
  StartFire(data);
}

}  // namespace game
