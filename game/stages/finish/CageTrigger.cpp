/*
 * Runs the freeing of the builder from the player's touch to the open exit. Triggered spends the
 * key and opens the cage, a delayed call shows the popup, and the popup's callback enters DropRes,
 * which sends the builder off, starts the reward and shows the door. The key is a flag in
 * PlayerContainer that the chests use as well, so spending it here leaves none for them.
 */
#include "game/stages/finish/CageTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/base/HostageBuildingWorker.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/tables/StageTemplate.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/sound/Haptics.h"
#include "game/framework/sound/Sound2D.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/finish/GetBuilderPanel.h"
#include "game/stages/finish/MainStageFinishLogic.h"
#include "game/stages/finish/RewardPacer.h"
#include "game/stages/finish/RewardThrow.h"

namespace game {

static const bool kCageTriggerReg = engine::RegisterComponent<CageTrigger>("CageTrigger");

void CageTrigger::Fields(engine::FieldList<CageTrigger>& f) {
  f.Field("cageUpGo", &CageTrigger::cageUpGo)
      .Field("explosionGo", &CageTrigger::explosionGo)
      .Field("hostageBuildingWorker", &CageTrigger::hostageBuildingWorker)
      .Field("exitPath", &CageTrigger::exitPath);
}

void CageTrigger::OnEnable() {
  if (HostageBuildingWorker* b = hostageBuildingWorker.Get()) b->ShowHelpFace();
}

void CageTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.object().layer() == GameConstant::LayerMask_Player()) Triggered();
}

void CageTrigger::Triggered() {
  PlayerContainer* pc = PlayerContainer::Instance();
  // Without the key nothing changes, so the player can come back with it; once triggered, a later
  // touch can't spend another key.
  if (isTriggered || !pc || !pc->HaveKey) return;
  pc->HaveKey = false;
  isTriggered = true;
  if (engine::SceneObject* fx = explosionGo.Get()) fx->SetActive(true);
  if (engine::SceneObject* top = cageUpGo.Get()) top->SetActive(false);
  Haptics::Haptic(HapticTypes::MediumImpact);
  Sound2D::PlayEffect("Audio/openbox");
  if (HostageBuildingWorker* b = hostageBuildingWorker.Get()) b->ShowHappyFace();
  // Both callbacks run later, so they hold a Ref and give up if the cage is gone by then.
  engine::Tween::DelayedCall(1.5f, [self = engine::Ref<CageTrigger>(this)] {
    if (!self) return;
    GetBuilderPanel::ShowNewBuilder([self] {
      if (CageTrigger* c = self.Get()) c->DropRes();
    });
  }).SetTarget(this);
}

void CageTrigger::DropRes() {
  HostageBuildingWorker* builder = hostageBuildingWorker.Get();
  if (builder) {
    // The nodes go in child order; with no exitPath the builder is still sent off, with an empty
    // path.
    std::vector<engine::Vec3> path;
    if (engine::Transform* p = exitPath.Get())
      for (engine::Transform* node : p->children()) path.push_back(node->position());
    builder->MoveToExitDoor(path);
  }
  MainStageManager* m = MainStageManager::Instance();
  const StageTemplate* row = m ? m->CurrentStageConfig : nullptr;
  // The cage throws the first chest's list.
  if (const GameConfig::RewardDropBase* entry = RewardThrow::Find("chest1")) {
    // Without a builder the reward starts from the cage itself, and without a stage row the
    // amounts are those of chapter 1.
    engine::Transform& from = builder ? builder->transform() : transform();
    for (const GameConfig::LootRes& res : entry->resList)
      RewardPacer::Start(*this, from, res.lootObject, res.DropCount(row ? row->chapter : 1), 2.2f, true);
  } else {
    engine::Log::Error("CageTrigger: no reward list \"chest1\"");
  }
  // Stands outside the branch above, so a missing reward list still leaves the player a way out.
  if (MainStageFinishLogic* logic = GetComponentInParent<MainStageFinishLogic>(true)) logic->ShowDoorTrigger();
}

}  // namespace game
