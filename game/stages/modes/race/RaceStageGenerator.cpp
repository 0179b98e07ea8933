/*
 * Prepares the race in Start and afterwards feeds the title panel. Awake publishes the generator
 * in a shared slot, through which the car reports speed and points. Start has to build the track
 * before FindBarEnds runs, because the bar's ends are read from walls of the parts below this
 * object. From then on Update turns the steered body's z into progress.
 */
#include "game/stages/modes/race/RaceStageGenerator.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/WorldStatics.h"
#include "game/stages/modes/race/RaceStageManager.h"
#include "game/stages/modes/race/RacingTitlePanel.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/parts/LogicWall.h"
#include "game/stages/parts/LogicWallControl.h"

#include <algorithm>

namespace game {

static const bool kRaceStageGeneratorReg = engine::RegisterComponent<RaceStageGenerator>("RaceStageGenerator");

namespace {
struct GeneratorSlot {
  engine::Ref<RaceStageGenerator> live;
};
}  // namespace

RaceStageGenerator* RaceStageGenerator::Instance() {
  GeneratorSlot* s = WorldStatics::Current<GeneratorSlot>();
  return s ? s->live.Get() : nullptr;
}

void RaceStageGenerator::Awake() {
  if (GeneratorSlot* s = WorldStatics::Current<GeneratorSlot>()) s->live = this;
}

void RaceStageGenerator::Start() {
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Playing);
  DebugStage = false;
  if (RaceStageManager* m = RaceStageManager::Instance()) m->CreateStage(object());
  FindBarEnds();
}

void RaceStageGenerator::FindBarEnds() {
  for (LevelPart* part : object().GetComponentsInChildren<LevelPart>(false)) {
    LogicWallControl* control = part->logicWallControl.Get();
    if (!control) continue;
    // If several parts match, the last one visited sets the end; if none does, that end keeps its
    // earlier value.
    if (part->mPartType == PartType::BattlePart && control->EndWall)
      startPoint = control->EndWall->transform().position().z;
    else if (part->mPartType == PartType::BossPart && control->StartWall)
      endPoint = control->StartWall->transform().position().z;
  }
}

float RaceStageGenerator::Progress(float z) const {
  if (startPoint == endPoint) return 0;
  // With ends at 20 and 220, z = 70 gives 0.25. Equal ends returned above, so this never divides
  // by zero.
  return std::clamp((z - startPoint) / (endPoint - startPoint), 0.f, 1.f);
}

void RaceStageGenerator::Update() {
  PlayerContainer* pc = PlayerContainer::Instance();
  if (!pc || !pc->IsControlled()) return;
  RacingTitlePanel* panel = racingTitlePanel.Get();
  if (!b_InitUI) {
    // Set even when there is no panel, so the bars are brought in at most once.
    b_InitUI = true;
    if (panel) panel->ShowTopUI();
  }
  PlayerBase* body = pc->SlavePlayer.Get();
  if (!body) return;
  f_distance = body->transform().position().z;
  if (panel) panel->UpdateDistance(Progress(f_distance));
}

void RaceStageGenerator::UpdateSpeed(float speed) {
  if (RacingTitlePanel* panel = racingTitlePanel.Get()) panel->UpdateSpeed(static_cast<int>(speed));
}

void RaceStageGenerator::AddScore(int addScore) {
  RaceStageManager* m = RaceStageManager::Instance();
  if (!m) return;
  // The total lives in the manager, where the result panel also reads it; the title panel is only
  // told the new sum.
  m->StageScore += addScore;
  if (RacingTitlePanel* panel = racingTitlePanel.Get()) panel->UpdateScore(m->StageScore);
}

void RaceStageGenerator::Fields(engine::FieldList<RaceStageGenerator>& f) {
  f.Field("DebugStage", &RaceStageGenerator::DebugStage)
      .Field("debugStageNo", &RaceStageGenerator::debugStageNo)
      .Field("racingTitlePanel", &RaceStageGenerator::racingTitlePanel);
}

}  // namespace game
