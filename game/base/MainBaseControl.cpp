/*
 * Runs the hub scene's opening flow around two camera tracks. Awake only wires things up: gravity,
 * the two scene messages and a listener on the stop of each track; Start then puts the scene in
 * its resting state. ShowAllStage locks the player and starts the overview track, and that track's
 * stop leads to OnOverviewEnd, which records the showing and unlocks the player. Between the two,
 * showingStage_ is true and keeps a second request out.
 */
#include "game/base/MainBaseControl.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "game/base/BrokenDoorControl.h"
#include "game/base/CameraTrack.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/PrefsKeys.h"
#include "game/framework/app/GameManager.h"
#include "game/stages/StageControl.h"

namespace game {

static const bool kMainBaseControlReg = engine::RegisterComponent<MainBaseControl>("MainBaseControl");

void MainBaseControl::Awake() {
  engine::Physics::SetGravity(engine::Vec3(0, -9.81f, 0));
  RegisterMessage("ShowAllStage", [this](const engine::MessageArg&) { ShowAllStage(); });
  RegisterMessage("CheckStoneFly", [this](const engine::MessageArg&) { CheckStoneFly(); });
  // Both tracks are optional: without one, its listener is simply not added, and the later uses
  // check the reference again.
  if (CameraTrack* intro = introPlayer.Get()) intro->stopped.AddListener([this] { OnIntroEnd(); });
  if (CameraTrack* overview = overviewPlayer.Get()) overview->stopped.AddListener([this] { OnOverviewEnd(); });
}

void MainBaseControl::Start() {
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishMainBaseCG);
  if (engine::SceneObject* root = baseRoot.Get()) root->SetActive(true);
  // OnIntroEnd hides the same object, so it does no harm if the track's stop is also reported.
  if (CameraTrack* intro = introPlayer.Get()) intro->object().SetActive(false);
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
}

void MainBaseControl::ShowAllStage() {
  CameraTrack* overview = overviewPlayer.Get();
  // Without a track nothing would ever call OnOverviewEnd, so the player must not be locked in
  // that case.
  if (!overview || showingStage_) return;
  if (GameData::Instance().IsGameProcessFinish(PrefsKeys::Process_FinishShowAllStage)) return;
  // Leaving here records nothing, so a later ShowAllStage message can still play the overview.
  if (BrokenDoorControl* doors = brokenDoorControl.Get(); doors && doors->IsFlying()) return;
  // The flag and the lock come before Play, so that a stop reported at any time after it finds
  // them set and undoes them.
  showingStage_ = true;
  DisablePlayerControl();
  overview->Play();
}

void MainBaseControl::OnOverviewEnd() {
  showingStage_ = false;
  // The showing is recorded at the end of the flight and not at its start, so a flight cut off by
  // leaving the scene plays again next time.
  GameData::Instance().FinishGameProcess(PrefsKeys::Process_FinishShowAllStage);
  if (CameraTrack* overview = overviewPlayer.Get()) overview->object().SetActive(false);
  EnablePlayerControl();
}

void MainBaseControl::OnIntroEnd() {
  if (CameraTrack* intro = introPlayer.Get()) intro->object().SetActive(false);
}

void MainBaseControl::CheckStoneFly() {
  // The value -1 stands for no stage newly finished, so there is no door to repair.
  if (StageControl::LastFirstFinishStage == -1) return;
  if (BrokenDoorControl* doors = brokenDoorControl.Get())
    doors->StoneFly({}, StageControl::LastFirstFinishStage);
}

void MainBaseControl::DisablePlayerControl() {
  PlayerContainer* pc = PlayerContainer::Instance();
  // The body and the joystick are handled separately: a missing player does not keep the joystick
  // from being locked.
  if (PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr) body->IsLosingControl = true;
  if (JoystickControl* js = JoystickControl::Instance()) {
    js->CancelTouch();
    js->DisableDrag();
  }
}

// Undoes DisablePlayerControl. The lock is a plain flag and not a count, so one call here ends it
// however many times it was set.
void MainBaseControl::EnablePlayerControl() {
  PlayerContainer* pc = PlayerContainer::Instance();
  if (PlayerBase* body = pc ? pc->ControlledPlayerBase.Get() : nullptr) body->IsLosingControl = false;
  if (JoystickControl* js = JoystickControl::Instance()) js->EnableDrag();
}

}  // namespace game
