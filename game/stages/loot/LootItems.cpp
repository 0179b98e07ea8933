/*
 * Gives each small item its effect when taken. The LootItem overrides leave at once if the piece
 * is already removed, so a second touch has no effect, and otherwise hand over to
 * LootBase::LootItem before applying their own effect. The weapon box and the small weapon can
 * also refuse: they return before the base call, so the item is not used up and can be tried
 * again.
 */
#include "game/stages/loot/LootItems.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/modes/crazy/CardChoosePanel.h"
#include "game/stages/loot/LootControl.h"
#include "game/ui/hud/control/ControlPanel.h"

namespace game {

static const bool kLootHeartReg = engine::RegisterComponent<LootHeart>("LootHeart");
static const bool kLootMagnetReg = engine::RegisterComponent<LootMagnet>("LootMagnet");
static const bool kLootClockReg = engine::RegisterComponent<LootClock>("LootClock");
static const bool kLootWeaponBoxReg = engine::RegisterComponent<LootWeaponBox>("LootWeaponBox");
static const bool kLootSmallItemReg = engine::RegisterComponent<LootSmallItem>("LootSmallItem");

void LootHeart::Fields(engine::FieldList<LootHeart>& f) {
  BaseFields(f);
  f.Field("restoreRatio", &LootHeart::restoreRatio);
}

void LootHeart::LootItem() {
  if (IsRemoved()) return;
  LootBase::LootItem();
  Sound2D::PlayEffect("Audio/getprop");
  // The heal is not applied here: the listeners of this event receive the ratio.
  EventManager::TriggerEvent<float>(EventNames::EVENT_RESTORE_HP, restoreRatio);
}

void LootMagnet::LootItem() {
  if (IsRemoved()) return;
  LootBase::LootItem();
  Sound2D::PlayEffect("Audio/getprop");
  // Uses Current, not Instance, because a control made on the spot would have no loot to pull. The
  // magnet itself has already been taken at this point.
  if (LootControl* control = LootControl::Current()) control->CollectAll();
}

void LootClock::Fields(engine::FieldList<LootClock>& f) {
  BaseFields(f);
  f.Field("addTime", &LootClock::addTime);
}

void LootClock::LootItem() {
  if (IsRemoved()) return;
  LootBase::LootItem();
  PlayerContainer* pc = PlayerContainer::Instance();
  PlayerBase* body = pc ? pc->SlavePlayer.Get() : nullptr;
  if (!body) return;  // on foot the clock is spent for nothing
  Sound2D::PlayEffect("Audio/getprop");
  // The total is raised along with the time left, so the time left never exceeds it. With 25 of 30
  // seconds left, adding 10 gives 35 and lifts the total to 35; with 4 left it gives 14 and the
  // total stays 30.
  body->LeftAttachDuration += addTime;
  if (body->LeftAttachDuration > body->AttachDuration) body->AttachDuration = body->LeftAttachDuration;
  body->UpdateDuration();
  ShowTimeTip();
}

// The tip's "center" child rises, flies to the quit button and shrinks, all within one second,
// after which the tip is destroyed. If the child or its RectTransform is missing, the tip just
// stands for that second.
engine::SceneObject* LootClock::ShowTimeTip() {
  ControlPanel* panel = ControlPanel::Instance();
  engine::World* world = engine::World::Current();
  if (!panel || !world) return nullptr;
  engine::SceneObject* tip = world->Instantiate(kTimeTip, &panel->transform());
  if (!tip) return nullptr;
  engine::Transform* center = tip->transform().Find("center");
  auto* rect = center ? center->object().GetComponent<engine::RectTransform>() : nullptr;
  if (rect) {
    rect->SetAnchoredPosition({0, 100});
    // Without a quit button the target equals the top of the rise, so the tip stays there during
    // the second half.
    engine::Vec2 to{0, 200};
    if (engine::Button* quit = panel->mQuitButton.Get()) {
      const engine::Vec3 local = quit->transform().localPosition();
      to = {local.x - 35, local.y - 35};
    }
    // The tweens hold a handle and check it on each step, since the tip can be destroyed before
    // they end.
    const engine::Ref<engine::RectTransform> r(rect);
    auto moveY = [r](float y) {
      if (engine::RectTransform* t = r.Get()) t->SetAnchoredPosition({0, y});
    };
    engine::Tween::Float(100, 200, 0.5f, moveY).SetTarget(center);
    // Starts when the rise ends, so the two never set the position at the same time. It begins at
    // (0, 200): with a target of (300, 400), k at 0.5 gives (150, 300).
    engine::Tween::Float(0, 1, 0.5f, [r, to](float k) {
      if (engine::RectTransform* t = r.Get()) t->SetAnchoredPosition({to.x * k, 200 + (to.y - 200) * k});
    }).SetDelay(0.5f).SetTarget(center);
    engine::Tween::Scale(center, 1.5f, 0.5f).SetTarget(center);
    // Shrinks from 0.8 to 1.0 seconds, so the tip has vanished when the delayed call destroys it.
    engine::Tween::Scale(center, 0.f, 0.2f).SetDelay(0.8f).SetTarget(center);
  }
  engine::Tween::DelayedCall(1, [t = engine::Ref<engine::SceneObject>(tip)] {
    if (engine::SceneObject* o = t.Get()) o->world().Destroy(o);
  }, engine::TweenClock::Scaled).SetTarget(tip);
  return tip;
}

void LootWeaponBox::LootItem() {
  if (IsRemoved()) return;
  // Asked before the base call, so a box touched too soon after another is not used up.
  if (!QuindleUtils::CanClick("weaponBox", 0.5f)) return;
  LootBase::LootItem();
  Sound2D::PlayEffect("Audio/getprop");
  if (CardChoosePanel* panel = CardChoosePanel::GetCardChoosePanel()) panel->Show();
}

// Without the child or its animator the handle stays empty, and a refused pick-up simply shows
// nothing.
void LootSmallItem::Awake() {
  if (engine::SceneObject* child = QuindleUtils::FindGameObject(&object(), kAnimatedChild))
    itemAnimator = child->GetComponent<engine::Animator>();
}

void LootSmallItem::LootItem() {
  if (IsRemoved()) return;
  SonSlimeContainer* sons = SonSlimeContainer::Instance();
  // When the weapon cannot be taken, a merge is tried first, as it may make room; the question is
  // then asked again. Only a second refusal, or no companion container, leaves the item lying with
  // its "Fast" animation.
  if (sons && !sons->CanLootSmallWeapon(lootObject)) sons->CheckAutoMergeWeapon();
  if (!sons || !sons->CanLootSmallWeapon(lootObject)) {
    if (engine::Animator* a = itemAnimator.Get()) a->SetTrigger("Fast");
    return;
  }
  LootBase::LootItem();
  sons->AddWeaponFollower(lootObject, 1);
}

}  // namespace game
