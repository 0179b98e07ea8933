/*
 * Takes one fragment from standing to gone. Three ways lead there: a hit that uses up its life, a
 * failed support test, or the break-up of its group; each makes the body dynamic, moves it to the
 * loose layer and ends in ShatterDestroy. That layer is also the state IsLoose reads, so it is
 * changed before the group is told of the loss.
 */
#include "game/stages/buildings/ShatterPart.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/data/types/GameConstant.h"
#include "game/stages/buildings/ShatterMain.h"

namespace game {

static const bool kShatterPartReg = engine::RegisterComponent<ShatterPart>("ShatterPart");

void ShatterPart::Fields(engine::FieldList<ShatterPart>& f) { f.Field("life", &ShatterPart::life); }

void ShatterPart::Awake() {
  rb = object().GetComponent<engine::Rigidbody>();
  co = object().GetComponent<engine::Collider>();
  shatterMain = object().GetComponentInParent<ShatterMain>(true);
}

bool ShatterPart::IsLoose() const { return object().layer() == GameConstant::LayerMask_ShatterActive; }

engine::Vec3 ShatterPart::RandomUnit() const {
  engine::Random& random = world().random();
  for (;;) {
    const engine::Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    const float sq = engine::math::Dot(p, p);
    // Points outside the unit sphere are redrawn so that the cube's corners don't favour some
    // directions; those close to zero are redrawn because they are too short to divide by.
    if (sq > 1e-4f && sq <= 1) return p / std::sqrt(sq);
  }
}

void ShatterPart::HitByRaycast(const engine::Vec3& hitPoint, const engine::Vec3& direction, float delayTime) {
  StartSequence(HitByRaycastCo(hitPoint, direction, delayTime));
}

engine::Co ShatterPart::HitByRaycastCo(engine::Vec3 hitPoint, engine::Vec3 direction, float delayTime) {
  if (delayTime > 0)
    co_await engine::Wait::Seconds(delayTime);
  else
    co_await engine::Wait::Frame();
  engine::Rigidbody* body = rb.Get();
  // A body that is already dynamic is being pushed or has broken loose, so further hits are
  // ignored until it is kinematic again.
  if (!body || !body->isKinematic()) co_return;
  life -= kHitDamage;
  body->SetIsKinematic(false);
  const engine::Vec3 impulse = direction * kHitImpulse + RandomUnit() * kRandomImpulse;
  body->AddForce(impulse, engine::ForceMode::Impulse);
  // Pushed at the hit point, not the centre: the off-centre part turns it.
  body->AddTorque(engine::math::Cross(hitPoint - body->position(), impulse), engine::ForceMode::Impulse);
  co_await engine::Wait::FixedStep();
  co_await engine::Wait::FixedStep();
  // A fragment with life 200 keeps 90 after one hit of 110 and is fixed again where two physics
  // steps have taken it; the second hit leaves -20 and it breaks loose. The default 100 goes at
  // the first hit.
  if (life > 0) {
    if (engine::Rigidbody* b = rb.Get()) b->SetIsKinematic(true);
    co_return;
  }
  object().SetLayer(GameConstant::LayerMask_ShatterActive);
  if (ShatterMain* m = shatterMain.Get()) m->LifeDown();
  co_await engine::Wait::Frame();
  co_await ShatterDestroy();
}

void ShatterPart::BreakLoose() {
  if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(false);
  object().SetLayer(GameConstant::LayerMask_ShatterActive);
}

void ShatterPart::ShatterFly() {
  if (IsLoose()) return;
  BreakLoose();
  if (engine::Rigidbody* body = rb.Get()) body->AddForce(RandomUnit() * kRandomImpulse, engine::ForceMode::Impulse);
  StartSequence(ShatterDestroy());
}

void ShatterPart::ShatterDown() {
  if (IsLoose()) return;
  BreakLoose();
  if (ShatterMain* m = shatterMain.Get()) m->LifeDownOnly();
  StartSequence(ShatterDestroy());
}

void ShatterPart::CheckIndependent() {
  engine::Collider* c = co.Get();
  if (!c || IsLoose()) return;
  const engine::Bounds b = c->bounds();
  // A thin box at the underside: with the centre at height 5 and a half height of 1 it spans 3.965
  // to 4.015, so it reaches slightly into the fragment's own bounds.
  const engine::Vec3 center(b.center.x, b.center.y - (b.extents.y + 0.01f), b.center.z);
  const engine::Vec3 half(b.extents.x, 0.025f, b.extents.z);
  const int count = engine::Physics::OverlapBoxNonAlloc(center, half, overlapCollider.data(), kSupportSlots,
                                                        engine::Quat(1, 0, 0, 0), 1u << GameConstant::LayerMask_Shatter);
  // The fragment's own collider is normally one of the hits, so a count of 1 means that nothing
  // else is there to carry it.
  if (count <= 1) ShatterDown();
}

engine::Co ShatterPart::ShatterDestroy() {
  co_await engine::Wait::FixedStep();
  if (isDestroy) co_return;
  isDestroy = true;
  co_await engine::Wait::Until([this] {
    engine::Rigidbody* body = rb.Get();
    return !body || body->IsSleeping();
  });
  co_await engine::Wait::Seconds(world().random().Range(0.5f, 1.0f));
  if (engine::Rigidbody* body = rb.Get()) body->SetIsKinematic(true);
  // Leaves the group before shrinking, so that the group's later loops don't pick a fragment about
  // to be destroyed.
  if (ShatterMain* m = shatterMain.Get()) m->RemovePart(this);
  engine::SceneObject* self = &object();
  engine::World* w = &world();
  engine::Tween::Scale(&transform(), 0, world().random().Range(0.5f, 0.9f)).SetTarget(self).OnComplete([w, self] {
    w->Destroy(self);
  });
}

}  // namespace game
