/*
 * Moves a pickup through two phases: a physics throw, then a scripted flight that credits its
 * value through GameData and shows a tip. CheckCanCollect tells whether it may be pulled,
 * CollectByPlayer fixes the start point and flight time, and Update carries it to the target and
 * destroys it. isCollected separates the phases.
 */
#include "game/stages/pickups/CollectBase.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/ui/ResFlyTip.h"

#include <algorithm>

namespace game {

static const bool kCollectBaseReg = engine::RegisterComponent<CollectBase>("CollectBase");
static const bool kMoneyReg = engine::RegisterComponent<Money>("Money");
static const bool kDiamondReg = engine::RegisterComponent<Diamond>("Diamond");

namespace {

// Draws points in the cube and rejects those outside the ball, which keeps the spread even; about
// half the draws pass.
engine::Vec3 InsideUnitBall(engine::Random& random) {
  for (;;) {
    const engine::Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (engine::math::Dot(p, p) <= 1) return p;
  }
}

}  // namespace

void CollectBase::Fields(engine::FieldList<CollectBase>& f) { BaseFields(f); }

void CollectBase::Awake() { mRbs = object().GetComponent<engine::Rigidbody>(); }

void CollectBase::ThrowOut() {
  collectDelayTime = 1;
  StartSequence(CoThrowOut());
}

engine::Co CollectBase::CoThrowOut() {
  co_await engine::Wait::FixedStep();
  co_await engine::Wait::FixedStep();
  engine::Rigidbody* rb = mRbs.Get();
  // A pickup collected during the two steps is already in flight and must not be thrown.
  if (!rb || isCollected) co_return;
  engine::Random& random = world().random();
  // The upward speed lies between 2 and 8 and the sideways speed is at most 3, so the throw always
  // rises.
  rb->AddForce(engine::Vec3(0, 5, 0) + InsideUnitBall(random) * 3.0f, engine::ForceMode::VelocityChange);
  rb->AddTorque(InsideUnitBall(random) * 50.0f);
}

bool CollectBase::CheckCanCollect(const engine::Vec3& targetPos, float distance) const {
  if (isCollected || collectDelayTime > 0) return false;
  return engine::math::Distance(transform().position(), targetPos) <= distance;
}

void CollectBase::CollectByPlayer(engine::Transform* currentPlayerTrans, bool isCollectAll) {
  mTargetTrans = currentPlayerTrans;
  isCollected = true;
  // Physics must let go of the body, or it would fight the positions written by Update.
  if (engine::Rigidbody* rb = mRbs.Get()) rb->SetIsKinematic(true);
  startPos = transform().position();
  if (currentPlayerTrans) {
    const float d = engine::math::Distance(startPos, currentPlayerTrans->position());
    // At distance 20 the flight takes 20 / 50 * 2.5 + 0.5 = 1.5 seconds. Just past 10 it takes
    // about 1, which matches the default collectTime.
    if (d > kFarDistance) collectTime = d / 50 * 2.5f + 0.5f;
  }
  _isCollectAll = isCollectAll;
  // Credited before the flight, so a pickup destroyed on the way loses nothing; Update then skips
  // the credit on arrival.
  if (isCollectAll) Collect();
}

void CollectBase::Collect() {
  GameData::Instance().AddResourceByType(ResType(), Price);
  ResFlyTip::AddResTip(ResType(), Price);
}

void CollectBase::Update() {
  const float dt = world().time().deltaTime();
  collectDelayTime -= dt;
  if (!isCollected) return;
  if (tempTime >= collectTime) {
    if (!_isCollectAll) Collect();
    world().Destroy(&object());
    return;
  }
  engine::Transform* target = mTargetTrans.Get();
  // If the target is gone, the flight turns to the body controlled now; with none, it carries on
  // to the last known point.
  if (!target) {
    PlayerContainer* pc = PlayerContainer::Instance();
    target = pc ? pc->ControlledPlayerTrans() : nullptr;
    mTargetTrans = target;
  }
  if (target) lastTargetPos = target->position() + engine::Vec3(0, kTargetLift, 0);
  // The blend runs from the fixed start to the target's current place, so the pickup homes in on a
  // moving body. Clamping stops a curve value such as 1.2 from overshooting.
  const float blend = std::clamp(curve.Evaluate(collectTime > 0 ? tempTime / collectTime : 1), 0.0f, 1.0f);
  transform().SetPosition(startPos + (lastTargetPos - startPos) * blend);
  tempTime += dt;
}

}  // namespace game
