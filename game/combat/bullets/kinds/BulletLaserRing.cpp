/*
 * Sends a ring forward on a level course, hurting what it sweeps over. InitBullet does its own
 * launch setup and flattens the heading, UpdateBulletMove advances the ring, and CheckHit decides
 * whether a hit ends it. After an ending hit isHitDestory holds it still until its removal.
 */
#include "game/combat/bullets/kinds/BulletLaserRing.h"

#include "engine/core/World.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletLaserRing>("BulletLaserRing");
}

void BulletLaserRing::Fields(engine::FieldList<BulletLaserRing>& f) {
  BulletBase::Fields(f);
  f.Field("bulletRadius", &BulletLaserRing::bulletRadius).Field("ringEffect", &BulletLaserRing::ringEffect);
}

void BulletLaserRing::InitBullet(UserType from, const engine::Vec3& /*lookAt*/, const BulletData& bulletData) {
  SetUserType(from);
  SetActiveLayerMask(from == UserType::Enemy ? mFromEnemyLayerMask.value : mFromPlayerLayerMask.value);
  mBulletData = bulletData;  // its mask entry stays as handed over
  damage = bulletData.damage;
  // A lifetime of -1 means no time limit, so only a hit ends the flight here.
  if (maxLifeTime != -1) DestroySelf(maxLifeTime);
  engine::Vec3 flat = transform().forward();
  flat.y = 0;
  // Normalizing again keeps the full speed after the height is dropped: (0.6, 0.8, 0) becomes
  // (0.6, 0, 0), then (1, 0, 0).
  flat = NormalizeOrZero(flat);
  transform().SetForward(flat);
  startVelocity = flat * startSpeed;
  InitSub();
}

void BulletLaserRing::UpdateBulletMove() {
  if (isHitDestory) return;
  const float distance = startSpeed * world().time().deltaTime();
  transform().SetPosition(transform().position() + transform().forward() * distance);
  CheckHit(distance);
}

void BulletLaserRing::CheckHit(float moveDistance) {
  const int n = Sweep(bulletRadius, StraightSweepDirection(), moveDistance);
  if (n == 0) return;
  DirectHitRules rules;
  rules.wallEffectAtEachPoint = false;
  const DirectHitSummary summary = ResolveDirectHits(n, rules);
  // A wall ends the ring for either side, but a damaged actor ends only an enemy's ring; a
  // player's ring flies on through the actors it hurts.
  const bool ends = summary.wallStruck || (summary.actorsDamaged > 0 && GetUserType() == UserType::Enemy);
  if (!ends) return;
  if (engine::ParticleSystem* ring = ringEffect.Get()) ring->Stop();
  const engine::Vec3 first = SweepResult(0).point;
  if (!IsOrigin(first)) transform().SetPosition(first);
  isHitDestory = true;
  OnHitDestroy(0.5f);
}

void BulletLaserRing::OnPoolReset() {
  BulletBase::OnPoolReset();
  isHitDestory = false;
}

}  // namespace game
