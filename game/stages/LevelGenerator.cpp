/*
 * Builds the gate stage as the scene's root wakes, then waits for the game state to report a win.
 * Awake settles the stage number and keeps it in stageNo_, so the win is later recorded against
 * the stage that was built. Start moves the hero and relies on Awake having created the parts
 * first. The win path records the result at once and leaves the scene after a delay.
 */
#include "game/stages/LevelGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/StageControl.h"
#include "game/ui/hud/stage/StageProgress.h"

namespace game {

static const bool kLevelGeneratorReg = engine::RegisterComponent<LevelGenerator>("LevelGenerator");

void LevelGenerator::Awake() {
  DebugStage = false;
  // The gate stages are no mode of their own: enemies take their own levels, not a leftover
  // main-stage row.
  GameData::Instance().CurrentGameType = GameType::None;
  StageControl* registry = StageControl::Instance();
  // Without a registry no stage is built and no listener is added, so a win is not recorded from
  // here.
  if (!registry) return;
  if (!registry->HasCurrentStageConfig()) registry->SetCurrentStage(1);
  stageNo_ = registry->CurrentStageNo();
  registry->CreateOrLoadStage(object(), stageNo_);
  // The parts stand only now, after the scene loaded: their floors join the navigation mesh.
  if (auto* surface = world().FindObjectOfType<engine::NavMeshSurface>()) surface->BuildNavMesh();
  GameData::Instance().InitTempStageRes(stageNo_);
  if (StageProgress* progress = StageProgress::Instance()) progress->InitByStage();
  if (GameManager* gm = GameManager::Instance()) {
    // The handle is kept in a member because OnDestroy needs the same one to unsubscribe.
    listener_ = Callback<GameState>(this, &LevelGenerator::OnGameStateChange);
    gm->OnGameStateChange += listener_;
  }
}

void LevelGenerator::OnDestroy() {
  // An empty listener_ means Awake returned early or found no game manager, so there is no
  // subscription to take back.
  if (GameManager::ApplicationIsQuitting() || !listener_) return;
  if (GameManager* gm = GameManager::Instance()) gm->OnGameStateChange -= listener_;
  listener_ = {};
}

void LevelGenerator::Start() {
  StageControl* registry = StageControl::Instance();
  PlayerContainer* players = PlayerContainer::Instance();
  PlayerBase* hero = players ? players->MasterPlayer.Get() : nullptr;
  engine::Vec3 at;
  if (!registry || !hero || !registry->GetCurrentStandPointPos(at)) return;
  hero->transform().SetPosition(at);
  // The rigid body gets the position as well as the transform, and its speed is zeroed so that
  // earlier motion does not carry the hero off the stand point.
  if (auto* rb = hero->GetComponent<engine::Rigidbody>()) {
    rb->SetPosition(at);
    rb->SetVelocity(engine::Vec3(0));
  }
  engine::Physics::SyncTransforms();
  // Comes after the hero's move, so the followers are reset around the new place rather than the
  // old one.
  players->ResetFollowerPos();
}

void LevelGenerator::OnGameStateChange(GameState state) {
  // won_ lets a second Success notification pass without finishing the stage twice.
  if (state == GameState::Success && !won_) StageWon();
}

void LevelGenerator::StageWon() {
  won_ = true;
  StageControl* registry = StageControl::Instance();
  if (!registry) return;
  registry->FinishStage(stageNo_);
  registry->ClearCurrentStageProgress();
  // Real time, as the win's own pause does not hold it; the call dies with the scene.
  engine::Tween::DelayedCall(kLeaveDelay, [] {
    if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
    LoadingScene::GotoScene("Mainbase", "LoadingScene");
  }).SetTarget(this);
}

}  // namespace game
