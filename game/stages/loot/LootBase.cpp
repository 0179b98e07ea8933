/*
 * Carries a piece of loot from throw to pickup. ThrowOut tweens it to its landing point and holds
 * isThrowing until the tween ends; after that a touch takes it at once, while a pull starts a
 * flight that Update moves frame by frame. Both ways end in LootItem, whose base version calls
 * Remove, and removed_ keeps the piece from being taken twice.
 */
#include "game/stages/loot/LootBase.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/config/GameConfig.h"
#include "game/stages/loot/LootControl.h"
#include "game/stages/parts/LevelPart.h"

#include <algorithm>

namespace game {

namespace {

engine::Vec3 InsideUnitSphere(engine::Random& r) {
  for (;;) {
    engine::Vec3 p(r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1) return p;
  }
}

}  // namespace

void LootBase::Start() {
  if (LootControl* control = LootControl::Instance()) {
    control->AddLoot(this);
    registered_ = true;
  }
  BelongLevelPart = GetComponentInParent<LevelPart>(true);
}

void LootBase::OnDestroy() {
  if (!registered_) return;
  if (LootControl* control = LootControl::Current()) control->RemoveLoot(this);
}

bool LootBase::CheckCanCollect(const engine::Vec3& target, float distance) const {
  if (isThrowing || isCollecting) return false;
  return glm::distance(transform().position(), target) <= distance;
}

void LootBase::StartFlight(engine::Transform* target, float farTime) {
  isTriggered = true;
  isCollecting = true;
  targetTrans = target;
  startPos = transform().position();
  // At distance 20 a farTime of 2.5 gives 0.5 + 0.4 * 2.5 = 1.5 s, and one of 0.5 gives 0.7 s. The
  // random extra spreads out pieces pulled together.
  const float d = target ? glm::distance(startPos, target->position()) : 0;
  // Near pieces add to their stored time, so one pulled again flies a little longer.
  if (d > 10) collectTime = 0.5f + (d / 50) * farTime;
  collectTime += world().random().Range(0.f, 0.2f);
}

void LootBase::CollectByRadius(engine::Transform* playerTrans) { StartFlight(playerTrans, 2.5f); }

void LootBase::CollectByRadiusMerge(engine::Transform* playerTrans) { StartFlight(playerTrans, 0.5f); }

void LootBase::Update() {
  if (!isTriggered || !isCollecting || removed_) return;
  if (collectTempTime >= collectTime) {
    isCollecting = false;
    LootItem();
    return;
  }
  if (!targetTrans) {
    if (PlayerContainer* pc = PlayerContainer::Instance()) targetTrans = pc->ControlledPlayerTrans();
  }
  // Read each frame, so the piece follows a moving player; with no target left it keeps heading
  // for the last point.
  if (engine::Transform* target = targetTrans.Get()) targetPos = target->position() + engine::Vec3(0, 1.5f, 0);
  const float ratio = collectTime > 0 ? collectTempTime / collectTime : 1;
  const float t = isMergeRes ? ratio : GameConfig::Instance().collectCurve.Evaluate(ratio);
  engine::Vec3 p;
  p.x = startPos.x + t * (targetPos.x - startPos.x);
  p.z = startPos.z + t * (targetPos.z - startPos.z);
  // Where the curve dips below zero the piece backs away in x and z, and its height is set to 0.
  p.y = t < 0 ? 0 : startPos.y + t * (targetPos.y - startPos.y);
  transform().SetPosition(p);
  collectTempTime += world().time().deltaTime();
}

void LootBase::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  if (isCollecting || isThrowing || isTriggered || removed_) return;
  LootItem();
}

void LootBase::ThrowOut(float T, float H, float R) {
  isThrowing = true;
  engine::Random& r = world().random();
  const engine::Vec3 p = transform().position();
  const engine::Vec3 u = InsideUnitSphere(r);
  // Only x and z of the draw are used, so the landing point lies within R across the ground, at
  // height 0.
  const engine::Vec3 e(p.x + u.x * R, 0, p.z + u.z * R);
  engine::Transform* t = &transform();
  engine::Tween seq = engine::Tween::NewSequence();
  // The three legs take 0.5, 0.3 and 0.2 of T: 0.75, 0.45 and 0.3 s for a T of 1.5.
  seq.Append(engine::Tween::Move(t, p + 0.66f * (e - p) + engine::Vec3(0, H * T, 0), 0.5f * T).SetEase(engine::Ease::OutQuad))
      .Append(engine::Tween::Move(t, e, 0.3f * T).SetEase(engine::Ease::InQuad))
      .Append(engine::Tween::Jump(t, e, H / 5, 1, 0.2f * T).SetEase(engine::Ease::OutQuad));
  if (ThrowRotate)
    if (engine::Transform* spin = rotateTrans.Get()) {
      const engine::Vec3 any(r.Range(0.f, 360.f), r.Range(0.f, 360.f), r.Range(0.f, 360.f));
      seq.Insert(0, engine::Tween::RotateAdd(spin, any, 0.5f * T).SetEase(engine::Ease::OutQuad));
      seq.Insert(0.5f, engine::Tween::Rotate(spin, engine::Vec3(0, r.Range(0.f, 360.f), 0), 0.5f * T).SetEase(engine::Ease::InQuad));
    }
  seq.SetTarget(t).OnComplete([self = engine::Ref<LootBase>(this)] {
    if (LootBase* l = self.Get()) l->isThrowing = false;
  });
}

void LootBase::ThrowOutMerge() {
  engine::Random& r = world().random();
  // Makes Update fly the piece at an even pace instead of along the collect curve.
  isMergeRes = true;
  ThrowOut(r.Range(0.5f, 1.f), r.Range(2.f, 4.f), r.Range(0.f, 1.f));
}

void LootBase::Remove() {
  if (removed_) return;
  removed_ = true;
  if (registered_)
    if (LootControl* control = LootControl::Current()) control->RemoveLoot(this);
  // Cleared so that OnDestroy, which follows from the Destroy call, does not unregister the piece
  // again.
  registered_ = false;
  world().Destroy(&object());
}

void LootBase::LootItem() {
  isTriggered = true;
  Remove();
}

}  // namespace game
