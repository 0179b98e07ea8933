/*
 * Turns the player's stay inside a collider into bound calls, paced by a timer that also sizes a
 * disc. Entry and exit set the flags and Update acts on them: it fills and calls Fire while the
 * player is inside, and drains once the player is out. Both directions share triggerTime, which
 * drops below zero when a drain is over.
 */
#include "game/base/BaseTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/fx/Renderer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/Haptics.h"

#include <algorithm>

namespace game {

static const bool kBaseTriggerReg = engine::RegisterComponent<BaseTrigger>("BaseTrigger");

void BaseTrigger::Awake() {
  if (!triggerCollider) triggerCollider = GetComponent<engine::Collider>();
  // The full size has to be read before SetFill(0) below, which flattens the disc to nothing along
  // x and z.
  if (engine::SceneObject* disc = insideCircle.Get()) discScale_ = disc->transform().localScale();
  SetFill(0);
  RegisterMessage("TriggerOffEvent", [this](const engine::MessageArg&) { TriggerOffEvent(); });
  RegisterMessage("LockTrigger", [this](const engine::MessageArg&) { LockTrigger(); });
  RegisterMessage("UnlockTrigger", [this](const engine::MessageArg&) { UnlockTrigger(); });
}

void BaseTrigger::SetFill(float fill) {
  if (engine::Renderer* r = FillMeshRender.Get()) r->material.SetFloat(kFillProperty, fill);
  // The placeholder disc grows with the fill, as the ring's shader would draw it.
  if (engine::SceneObject* disc = insideCircle.Get())
    disc->transform().SetLocalScale(engine::Vec3(discScale_.x * fill, discScale_.y, discScale_.z * fill));
}

void BaseTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  isInTrigger_ = true;
  // A partly drained fill starts again from empty.
  triggerTime = 0;
  if (!IsInstantTrigger)
    if (engine::SceneObject* disc = insideCircle.Get()) disc->SetActive(true);
  Haptics::Haptic(HapticTypes::LightImpact);
  ShowWithAni();
}

void BaseTrigger::OnTriggerExit(engine::Collider& other) {
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  // Has to come before the flags are cleared: TriggerOffEvent reads isTriggered_ to decide whether
  // there was a firing to answer.
  TriggerOffEvent();
  isInTrigger_ = false;
  isTriggered_ = false;
  Haptics::Haptic(HapticTypes::LightImpact);
  ShowWithAni();
}

void BaseTrigger::Update() {
  const float dt = world().time().deltaTime();
  if (isInTrigger_) {
    // After a firing that does not loop, nothing moves until the player leaves, so the disc stays
    // full.
    if (isTriggered_) return;
    if (!IsInstantTrigger) {
      triggerTime += dt;
      SetFill(std::clamp(triggerTime / needTriggerTime, 0.f, 1.f));
    }
    if (IsInstantTrigger || triggerTime >= needTriggerTime) Fire();
    return;
  }
  // Drains at the speed it filled: leaving at 0.9 of 1.5 seconds starts from a fill of 0.6 and
  // takes about 0.9 seconds. The last step usually lands below zero, which hides the disc and
  // keeps this block from running until the next entry.
  if (triggerTime >= 0) {
    triggerTime -= dt;
    SetFill(std::clamp(triggerTime / needTriggerTime, 0.f, 1.f));
    if (triggerTime <= 0)
      if (engine::SceneObject* disc = insideCircle.Get()) disc->SetActive(false);
  }
}

void BaseTrigger::Fire() {
  // IsTriggered still reads false while these calls run.
  engine::InvokeCalls(Triggered);
  isTriggered_ = true;
  // The excess is dropped: firing at 1.52 of 1.5 seconds restarts from 0, not 0.02. It also means
  // that the first update after an exit empties and hides the disc at once, with no visible drain.
  triggerTime = 0;
  // Looping: fill again and fire again while the player stays; a firing is remembered for
  // the exit below even though IsTriggered reads false in between.
  if (canLoopTrigger) {
    isTriggered_ = false;
    firedSinceEntry_ = true;
  }
  Haptics::Haptic(HapticTypes::Selection);
}

void BaseTrigger::TriggerOffEvent() {
  if (!isTriggered_ && !firedSinceEntry_) return;
  firedSinceEntry_ = false;
  engine::InvokeCalls(TriggerOff);
}

// Changes the collider and the visuals and leaves the timer and the flags as they are.
void BaseTrigger::LockTrigger() {
  if (engine::Collider* c = triggerCollider.Get()) c->SetEnabled(false);
  if (engine::SceneObject* o = outCircle.Get()) o->SetActive(false);
  if (engine::SceneObject* i = insideCircle.Get()) i->SetActive(false);
}

void BaseTrigger::UnlockTrigger() {
  if (engine::Collider* c = triggerCollider.Get()) c->SetEnabled(true);
  if (engine::SceneObject* o = outCircle.Get()) o->SetActive(true);
  // The disc stays hidden here; the next entry shows it if the ring is not instant.
  if (engine::SceneObject* i = insideCircle.Get()) i->SetActive(false);
}

void BaseTrigger::ShowWithAni() {
  engine::SceneObject* ring = outCircle.Get();
  if (!ring) return;
  // Entry and exit both shake the ring, so a quick step in and out would otherwise stack two
  // shakes on one scale. SetTarget below files the new shake under the same transform for the next
  // call to end.
  engine::Tween::KillTarget(&ring->transform());
  engine::Tween::ShakeScale(&ring->transform(), engine::Vec3(1), 0.5f, 10, true)
      .SetEase(engine::Ease::OutSine)
      .SetTarget(&ring->transform());
}

}  // namespace game
