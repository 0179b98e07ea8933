/*
 * Runs a section of a stage from activation to clear or close, and passes each step on to the
 * walls, the enemy container, the rest line and the current mode's manager. IsActive is the shared
 * gate: ActiveLevelPart sets it, and LevelClear and DisablePart both return unless it is set and
 * then drop it. So one activation ends once, by whichever of the two comes first.
 */
#include "game/stages/parts/LevelPart.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/data/save/GameData.h"
#include "game/enemies/EnemyContainer.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/stages/IStageModeHooks.h"
#include "game/stages/MainStageManager.h"
#include "game/stages/StageControl.h"
#include "game/stages/parts/LogicWall.h"
#include "game/stages/parts/LogicWallControl.h"
#include "game/stages/parts/SafeZoneLine.h"
#include "game/stages/modes/race/RacePlayer.h"
#include "game/stages/modes/survive/SurviveStageManager.h"

namespace game {

static const bool kLevelPartReg = engine::RegisterComponent<LevelPart>("LevelPart");

void LevelPart::Fields(engine::FieldList<LevelPart>& f) { f.Field("partType", &LevelPart::mPartType); }

void LevelPart::Awake() {
  logicWallControl = GetComponentInChildren<LogicWallControl>(true);
  enemyContainer = GetComponentInChildren<EnemyContainer>(true);
  LogicWallControl* control = logicWallControl.Get();
  // Either the wall control or the part's own type can make this a rest part. With the control's
  // flag alone, partType() still reports the authored type, so code that cares about resting must
  // ask isRestPart.
  isRestPart = (control && control->IsRestPart) || mPartType == PartType::RestPart;
  isBossPart = mPartType == PartType::BossPart;
  if (isRestPart) safeZoneLine = GetComponentInChildren<SafeZoneLine>(true);
}

void LevelPart::ActiveLevelPart() {
  StageControl* stage = StageControl::Instance();
  if (stage) {
    // The overlap is only logged: the earlier part keeps its IsActive, and this one still becomes
    // current.
    LevelPart* previous = stage->CurrentLevelPartObject();
    if (previous && previous != this && previous->IsActive &&
        (previous->mPartType == PartType::BattlePart || previous->mPartType == PartType::BossPart ||
         previous->mPartType == PartType::SurvivePart))
      engine::Log::Warn("节点可能有冲突!上一个节点还没关闭,就激活下一个节点了.上一个节点:{}", EnumName(previous->mPartType));
    stage->SetCurrentLevelPart(this);
  }

  // The mode's manager is called while IsActive is still false; a LevelClear made from inside that
  // call would be ignored.
  switch (GameData::Instance().CurrentGameType) {
    case GameType::MainStage:
      if (!isRestPart)
        if (MainStageManager* m = MainStageManager::Instance()) m->ActiveLevelPart(this);
      break;
    case GameType::SurviveStage:
      if (!isRestPart)
        if (SurviveStageManager* m = SurviveStageManager::Instance()) m->StartSurvive();
      break;
    case GameType::CrazyStage:
      if (!isRestPart) IStageModeHooks::Instance().EnterCrazySurvive();
      break;
    case GameType::Race:
      // In a race, entering the boss part is the finish: fireworks go off at its start wall and
      // success follows three seconds later. The test reads mPartType, so SetIsBossPart has no
      // effect on it.
      if (mPartType == PartType::BossPart) {
        LogicWallControl* control = logicWallControl.Get();
        if (control && control->StartWall)
          QuindleUtils::InstantiatePrefab(kFirework, control->StartWall->transform().position(), engine::Quat(1, 0, 0, 0), nullptr);
        // The steered car stops driving.
        PlayerContainer* pc = PlayerContainer::Instance();
        if (PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr)
          if (auto* car = dynamic_cast<RacePlayer*>(body)) car->b_GameEnd = true;
        // Real time: a paused game still finishes; the call dies with the part.
        engine::Tween::DelayedCall(3.f, [] {
          // The state is read when the delay ends, so a failure or success reached during those
          // three seconds is not overwritten.
          const GameState s = GameManager::mGameState();
          if (s == GameState::Fail || s == GameState::Success) return;
          if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Success);
        }).SetTarget(this);
        if (engine::SceneObject* fx = QuindleUtils::FindGameObject(&object(), kSettlement)) fx->SetActive(true);
      } else if (mPartType == PartType::RacePart) {
        // A race part opens its exit as soon as it is entered, without waiting for a clear.
        if (LogicWallControl* control = logicWallControl.Get(); control && control->EndWall) control->EndWall->Hide();
      }
      break;
    default:
      break;
  }

  // Set before the container's delayed wake, because a clear reported by the container counts only
  // on an active part.
  IsActive = true;
  engine::Tween::DelayedCall(0.02f, [self = engine::Ref<LevelPart>(this)] {
    if (LevelPart* p = self.Get())
      if (EnemyContainer* c = p->enemyContainer.Get()) c->Active();
  }).SetTarget(this);
  if (isRestPart)
    if (SafeZoneLine* line = safeZoneLine.Get()) line->Active();
  engine::Log::Info("ActivePart{}", EnumName(mPartType));
  EventManager::TriggerEvent(EventNames::EVENT_LEVELPART_ACTIVE);
}

void LevelPart::LevelClear() {
  // A repeated clear stops here, so the fireworks and the manager's notice come once per
  // activation.
  if (!IsActive) return;
  IsActive = false;
  LogicWallControl* control = logicWallControl.Get();
  if (control && control->EndWall) {
    control->EndWall->Hide();
    // Races get no firework here; theirs is placed when the boss part activates.
    if (GameData::Instance().CurrentGameType != GameType::Race)
      QuindleUtils::InstantiatePrefab(kFirework, control->EndWall->transform().position(), engine::Quat(1, 0, 0, 0), nullptr);
  }
  if (EnemyContainer* c = enemyContainer.Get()) c->Disable();
  if (GameData::Instance().CurrentGameType == GameType::MainStage && !isRestPart)
    if (MainStageManager* m = MainStageManager::Instance()) m->LevelClear(this);
}

void LevelPart::DisablePart() {
  // After a clear the part is already inactive, so crossing the end wall returns here and the
  // barrier that LogicWall::Show has just raised stays up behind the body.
  if (!IsActive) return;
  IsActive = false;
  if (LogicWallControl* control = logicWallControl.Get(); control && control->EndWall) control->EndWall->Hide();
  if (isRestPart)
    if (SafeZoneLine* line = safeZoneLine.Get()) line->Disable();
  engine::Log::Info("DisablePart{}", EnumName(mPartType));
}

// Opens both walls but leaves IsActive alone, so the part can still be cleared or closed
// afterwards. Each wall's bound calls run as in a normal Hide.
void LevelPart::HideAllWall() {
  LogicWallControl* control = logicWallControl.Get();
  if (!control) return;
  if (control->StartWall) control->StartWall->Hide();
  if (control->EndWall) control->EndWall->Hide();
}

}  // namespace game
