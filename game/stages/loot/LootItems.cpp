#include "game/stages/loot/LootItems.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/combat/companions/SonSlimeContainer.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/IStageModeHooks.h"
#include "game/stages/loot/LootControl.h"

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
  EventManager::TriggerEvent<float>(EventNames::EVENT_RESTORE_HP, restoreRatio);
}

void LootMagnet::LootItem() {
  if (IsRemoved()) return;
  LootBase::LootItem();
  Sound2D::PlayEffect("Audio/getprop");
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
  body->LeftAttachDuration += addTime;
  if (body->LeftAttachDuration > body->AttachDuration) body->AttachDuration = body->LeftAttachDuration;
  body->UpdateDuration();
}

void LootWeaponBox::LootItem() {
  if (IsRemoved()) return;
  if (!QuindleUtils::CanClick("weaponBox", 0.5f)) return;
  LootBase::LootItem();
  Sound2D::PlayEffect("Audio/getprop");
  IStageModeHooks::Instance().ShowCardChoose();
}

void LootSmallItem::Awake() {
  if (engine::SceneObject* child = QuindleUtils::FindGameObject(&object(), kAnimatedChild))
    itemAnimator = child->GetComponent<engine::Animator>();
}

void LootSmallItem::LootItem() {
  if (IsRemoved()) return;
  SonSlimeContainer* sons = SonSlimeContainer::Instance();
  if (sons && !sons->CanLootSmallWeapon(lootObject)) sons->CheckAutoMergeWeapon();
  if (!sons || !sons->CanLootSmallWeapon(lootObject)) {
    if (engine::Animator* a = itemAnimator.Get()) a->SetTrigger("Fast");
    return;
  }
  LootBase::LootItem();
  sons->AddWeaponFollower(lootObject, 1);
}

}  // namespace game
