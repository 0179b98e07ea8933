/*
 * Opens a chest with the key and pays out the stage's reward. Triggered spends the key and starts
 * the animation, whose message leads to ChestOpened; that starts one throw per loot entry, and
 * Finish hides the chest and shows the door after the same time. isTriggered and opened_ mark the
 * two steps, so neither is done twice.
 */
#include "game/stages/finish/ChestTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/finish/MainStageFinishLogic.h"
#include "game/stages/finish/RewardPacer.h"
#include "game/stages/finish/RewardThrow.h"

namespace game {

static const bool kChestTriggerReg = engine::RegisterComponent<ChestTrigger>("ChestTrigger");

void ChestTrigger::Awake() {
  animator = GetComponent<engine::Animator>();
  RegisterMessage("ChestOpened", [this](const engine::MessageArg&) { ChestOpened(); });
}

void ChestTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() == GameConstant::LayerMask_Player()) Triggered();
}

void ChestTrigger::Triggered() {
  PlayerContainer* pc = PlayerContainer::Instance();
  if (isTriggered || !pc || !pc->HaveKey) return;
  pc->HaveKey = false;
  isTriggered = true;
  Sound2D::PlayEffect("Audio/openbox");
  // Without an animator there is no animation to send the message, so the opening goes on at once.
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Open");
  else ChestOpened();
}

void ChestTrigger::ChestOpened() {
  // A message that comes before the key was spent, or a second one, pays nothing.
  if (!isTriggered || opened_) return;
  opened_ = true;
  // The learning scene pays fixed amounts and needs no stage row or reward list.
  if (world().scenes().activeSceneName() == "LearningScene") {
    RewardPacer::Start(*this, transform(), LootObject::Diamond, 100, 1, false);
    RewardPacer::Start(*this, transform(), LootObject::Coin, 200, 1, false);
    Finish(1);
    return;
  }
  MainStageManager* m = MainStageManager::Instance();
  const StageTemplate* row = m ? m->CurrentStageConfig : nullptr;
  const std::string reward = row ? row->reward : std::string();
  const GameConfig::RewardDropBase* entry = RewardThrow::Find(reward);
  if (!entry) {
    engine::Log::Error("ChestTrigger: no reward list \"{}\"", reward);
    // With no list there is nothing to wait for, but Finish must still run because it shows the
    // door.
    Finish(0);
    return;
  }
  // The throws and the wait before hiding share this time: for "boss" both get 3.5 s, so the chest
  // doesn't hide while it is still paying out.
  const float t = reward == "chest2" ? 1.5f : reward == "boss" ? 3.5f : 0.5f;
  for (const GameConfig::LootRes& res : entry->resList)
    RewardPacer::Start(*this, transform(), res.lootObject, res.DropCount(row->chapter), t, false);
  Finish(t);
}

void ChestTrigger::Finish(float afterSeconds) {
  auto done = [self = engine::Ref<ChestTrigger>(this)] {
    ChestTrigger* c = self.Get();
    if (!c) return;
    if (engine::Animator* a = c->animator.Get()) a->SetTrigger("Hide");
    if (MainStageFinishLogic* logic = c->GetComponentInParent<MainStageFinishLogic>(true)) logic->ShowDoorTrigger();
  };
  if (afterSeconds <= 0) done();
  else engine::Tween::DelayedCall(afterSeconds, done).SetTarget(this);
}

}  // namespace game
