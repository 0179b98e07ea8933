/*
 * Hands the player the key once and then keeps the piece as a marker above the controlled body.
 * LootItem sets HaveKey, takes the piece off the control's lists and starts the stage's finish; it
 * does not call LootBase::LootItem, as the piece must live on. Update then follows the body until
 * HaveKey turns false and removes the piece.
 */
#include "game/stages/loot/LootKey.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/finish/MainStageFinishLogic.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/loot/LootControl.h"

namespace game {

static const bool kLootKeyReg = engine::RegisterComponent<LootKey>("LootKey");

void LootKey::Fields(engine::FieldList<LootKey>& f) {
  BaseFields(f);
  f.Field("lootEffectGo", &LootKey::lootEffectGo);
}

void LootKey::LootItem() {
  // Guarded by isLoot and not by IsRemoved, because a taken key is not removed.
  if (isLoot) return;
  PlayerContainer* pc = PlayerContainer::Instance();
  if (pc) pc->HaveKey = true;
  if (engine::SceneObject* fx = lootEffectGo.Get()) fx->SetActive(false);
  isLoot = true;
  isTriggered = true;
  // Taken but kept: no pass pulls it again.
  if (LootControl* control = LootControl::Current()) control->RemoveLoot(this);
  Sound2D::PlayEffect("Audio/levelgetkey");
  EnemyContainer* current = EnemyContainer::Instance();
  // The finish logic is looked for below the current level part. If any link of this chain is
  // missing, the key is still given and only the error is logged.
  auto* part = current ? dynamic_cast<engine::Component*>(current->levelPart.Get()) : nullptr;
  engine::SceneObject* logicGo = part ? QuindleUtils::FindGameObject(&part->object(), "MainStageFinishLogic") : nullptr;
  MainStageFinishLogic* logic = logicGo ? logicGo->GetComponent<MainStageFinishLogic>() : nullptr;
  if (logic) logic->GameFinish();
  else engine::Log::Error("请添加 MainStageFinishLogic");
}

void LootKey::Update() {
  LootBase::Update();
  if (!isLoot) return;
  PlayerContainer* pc = PlayerContainer::Instance();
  // A missing player container counts as a spent key.
  if (!pc || !pc->HaveKey) {
    Remove();
    return;
  }
  if (engine::Transform* body = pc->ControlledPlayerTrans()) transform().SetPosition(body->position() + engine::Vec3(0, 2, 0));
}

}  // namespace game
