/*
 * Controls what the player sees at the end of a stage. Awake hides the groups, GameFinish picks
 * the cage or one chest by the stage row's reward, and the opened cage or chest finds this
 * component among its parents and calls ShowDoorTrigger. Cage and chests share Reveal for the
 * delayed effect, while the portal and door are simply switched on.
 */
#include "game/stages/finish/MainStageFinishLogic.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/data/tables/StageTemplate.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/sound/Haptics.h"
#include "game/stages/MainStageManager.h"

namespace game {

static const bool kMainStageFinishLogicReg = engine::RegisterComponent<MainStageFinishLogic>("MainStageFinishLogic");

void MainStageFinishLogic::Fields(engine::FieldList<MainStageFinishLogic>& f) {
  f.Field("doorTriggerGo", &MainStageFinishLogic::doorTriggerGo)
      .Field("cageGo", &MainStageFinishLogic::cageGo)
      .Field("chestGo", &MainStageFinishLogic::chestGo)
      .Field("chest1Go", &MainStageFinishLogic::chest1Go)
      .Field("chest2Go", &MainStageFinishLogic::chest2Go)
      .Field("chest3Go", &MainStageFinishLogic::chest3Go)
      .Field("portalGo", &MainStageFinishLogic::portalGo);
}

void MainStageFinishLogic::Awake() {
  // The three single chests keep their state here; ShowOnlyChest sets them.
  for (auto* go : {doorTriggerGo.Get(), cageGo.Get(), chestGo.Get(), portalGo.Get()})
    if (go) go->SetActive(false);
}

void MainStageFinishLogic::GameFinish() {
  // The learning scene takes the first chest without looking at a stage row.
  if (world().scenes().activeSceneName() == "LearningScene") {
    ShowOnlyChest(chest1Go.Get());
    return;
  }
  MainStageManager* m = MainStageManager::Instance();
  const StageTemplate* row = m ? m->CurrentStageConfig : nullptr;
  // With no manager or row the name stays empty, matches no reward below and ends at the door.
  const std::string reward = row ? row->reward : std::string();
  if (reward == "builder") ShowCage();
  else if (reward == "chest1") ShowOnlyChest(chest1Go.Get());
  else if (reward == "chest2") ShowOnlyChest(chest2Go.Get());
  else if (reward == "boss") ShowOnlyChest(chest3Go.Get());
  else {
    // No reward to open: the stage can still be left.
    engine::Log::Error("MainStageFinishLogic: unknown reward \"{}\"", reward);
    ShowDoorTrigger();
  }
}

void MainStageFinishLogic::ShowOnlyChest(engine::SceneObject* chest) {
  // The choice is made before the group is revealed, so no other chest shows for a moment; a null
  // chest switches off all that are set.
  for (auto* go : {chest1Go.Get(), chest2Go.Get(), chest3Go.Get()})
    if (go) go->SetActive(go == chest);
  ShowChest();
}

void MainStageFinishLogic::Reveal(engine::SceneObject* group) {
  if (!group) return;
  group->SetActive(true);
  // The effect is placed under the group 0.4 s after it appears; if the group is gone by then,
  // only the haptic is played.
  engine::Tween::DelayedCall(0.4f, [g = engine::Ref<engine::SceneObject>(group)] {
    if (engine::SceneObject* go = g.Get()) QuindleUtils::InstantiatePrefab(kRevealEffect, &go->transform());
    Haptics::Haptic(HapticTypes::HeavyImpact);
  }).SetTarget(this);
}

void MainStageFinishLogic::ShowCage() { Reveal(cageGo.Get()); }

void MainStageFinishLogic::ShowChest() { Reveal(chestGo.Get()); }

void MainStageFinishLogic::ShowPortal() {
  if (engine::SceneObject* go = portalGo.Get()) go->SetActive(true);
}

void MainStageFinishLogic::ShowDoorTrigger() {
  ShowPortal();
  if (engine::SceneObject* go = doorTriggerGo.Get()) go->SetActive(true);
}

}  // namespace game
