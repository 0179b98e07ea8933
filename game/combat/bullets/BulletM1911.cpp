/*
 * Flies the bullet step by step and decides when a hit ends it. Each physics step homes if asked,
 * moves, then sweeps ahead from the new position; the base resolves the results and calls back
 * into PrepareActorHit before damage and AfterActorHit after it. PierceTime carries the outcome
 * back to CheckHit.
 */
#include "game/combat/bullets/BulletM1911.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/combat/actor/IEnemy.h"
#include "game/combat/actor/IHealth.h"
#include "game/combat/bullets/IRacePlayer.h"
#include "game/combat/bullets/IRaceScore.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletM1911>("BulletM1911");
}

void BulletM1911::Fields(engine::FieldList<BulletM1911>& f) {
  BulletBase::Fields(f);
  f.Field("bulletRadius", &BulletM1911::bulletRadius);
}

void BulletM1911::UpdateBulletMove() {
  // The object outlives its final hit by a short delay; without this test it would keep moving and
  // striking.
  if (isHitDestory) return;
  if (mBulletData.IsFollow) Home(followTarget, lastHit, kScanRange);
  const float distance = startSpeed * world().time().deltaTime();
  transform().SetPosition(transform().position() + transform().forward() * distance);
  CheckHit(distance);
}

void BulletM1911::AutoScanFollowTarget() { Home(followTarget, lastHit, kScanRange); }

void BulletM1911::CheckHit(float moveDistance) {
  const int n = Sweep(bulletRadius, StraightSweepDirection(), moveDistance);
  if (n == 0) return;
  DirectHitRules rules;
  rules.rememberLastOnly = true;
  const DirectHitSummary summary = ResolveDirectHits(n, rules);
  if (summary.wallStruck) mBulletData.PierceTime = -1;
  // With PierceTime 2 the first target lowers it to 1 and the bullet flies on; a second one in a
  // later step lowers it to 0 and ends it. A wall forces -1, whatever is left.
  if (mBulletData.PierceTime > 0) return;
  const engine::Vec3 first = SweepResult(0).point;
  if (!IsOrigin(first)) transform().SetPosition(first);
  isHitDestory = true;
  OnHitDestroy(0.02f);
}

void BulletM1911::PrepareActorHit(const engine::RaycastHit& result, IHealth& /*target*/, HitBoxData& hit) {
  if (!InRace()) return;
  IRacePlayer* car = _racePlayer.Get();
  if (!car) return;
  engine::SceneObject& struck = result.collider->object();
  if (auto* score = struck.GetComponent<IRaceScore>()) {
    // The score is read before RemoveScore takes it away.
    car->Strike(IRacePlayer::StrikeType::Enemy, score->Score(), &struck.transform());
    score->RemoveScore();
  }
  hit.dmg = kRaceDamage;
}

void BulletM1911::AfterActorHit(const engine::RaycastHit& result, IHealth& target, const HitBoxData& /*hit*/) {
  --mBulletData.PierceTime;
  if (result.collider->object().layer() != GameConstant::LayerMask_Enemy()) return;
  engine::Transform* owner = target.Owner();
  lastHit = owner ? owner->object().GetComponent<IEnemy>() : nullptr;
  // Dropping the target makes the next homing call scan again, and lastHit keeps that scan off the
  // enemy just struck.
  followTarget.Reset();
}

void BulletM1911::OnPoolReset() {
  BulletBase::OnPoolReset();
  isHitDestory = false;
  followTarget.Reset();
  lastHit.Reset();
}

}  // namespace game
