/*
 * Flies a bullet straight ahead until a sweep meets something. InitSub picks the visual and the
 * speed, UpdateBulletMove steps forward each frame, and CheckHit resolves what the sweep found and
 * ends the flight. isHitDestory blocks further moves between the hit and the delayed removal, and
 * OnPoolReset clears it for the next flight.
 */
#include "game/combat/bullets/kinds/BulletJunkWords.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

namespace {
const bool kRegistered = engine::RegisterComponent<BulletJunkWords>("BulletJunkWords");
}

void BulletJunkWords::Fields(engine::FieldList<BulletJunkWords>& f) {
  BulletBase::Fields(f);
  f.Field("mBullets", &BulletJunkWords::mBullets).Field("bulletRadius", &BulletJunkWords::bulletRadius);
}

void BulletJunkWords::InitSub() {
  // An empty list shows no visual rather than failing.
  if (engine::SceneObject* visual = QuindleUtils::RandomList(mBullets).Get()) {
    visual->SetActive(true);
    mColaTrans = &visual->transform();
    mColaTrans->SetRotation(RandomRotation());
    // Starts at nothing so that the tween can grow the visual to full size in half a second.
    mColaTrans->SetLocalScale(engine::Vec3(0));
    engine::Tween::Scale(mColaTrans.Get(), 1.0f, 0.5f);
  }
  startSpeed = world().random().Range(10.0f, 30.0f);
}

void BulletJunkWords::UpdateBulletMove() {
  if (isHitDestory) return;
  const float dt = world().time().deltaTime();
  const float distance = startSpeed * dt;
  transform().SetPosition(transform().position() + transform().forward() * distance);
  // The whole step is swept, not just the end point: at speed 30 a 0.02 second frame covers 0.6
  // units, enough to jump a thin target.
  CheckHit(distance);
  if (engine::Transform* visual = mColaTrans.Get()) visual->Rotate(transform().eulerAngles() * dt);
}

void BulletJunkWords::CheckHit(float moveDistance) {
  const int n = Sweep(bulletRadius, StraightSweepDirection(), moveDistance);
  if (n == 0) return;
  DirectHitRules rules;
  rules.plainHitRecord = true;
  rules.wallEffectAtEachPoint = false;
  rules.breakBuildings = false;
  ResolveDirectHits(n, rules);
  const engine::Vec3 first = SweepResult(0).point;
  // A point at the origin is not taken as a place of impact; the bullet then stays where its step
  // ended.
  if (!IsOrigin(first)) transform().SetPosition(first);
  isHitDestory = true;
  OnHitDestroy(0.02f);
}

void BulletJunkWords::OnPoolReset() {
  BulletBase::OnPoolReset();
  mColaTrans.Reset();
  isHitDestory = false;
}

}  // namespace game
