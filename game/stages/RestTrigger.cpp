/*
 * Offers two ways back to the hub: a trigger volume, which reports the run before leaving, and a
 * message, which loads the hub directly.
 */
#include "game/stages/RestTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/save/GameData.h"
#include "game/data/types/GameConstant.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/loading/LoadingScene.h"
#include "game/stages/StageControl.h"

namespace game {

static const bool kRestTriggerReg = engine::RegisterComponent<RestTrigger>("RestTrigger");
static const bool kRestHomeTipReg = engine::RegisterComponent<RestHomeTip>("RestHomeTip");

void RestTrigger::OnTriggerEnter(engine::Collider& other) {
  // Other bodies can enter the volume too, so anything outside the player layer is ignored.
  if (other.object().layer() != GameConstant::LayerMask_Player()) return;
  StageControl* stage = StageControl::Instance();
  // Without a stage registry the event still goes out, with stage 0 and progress -1.
  const int no = stage ? stage->CurrentStageNo() : 0;
  GameData::SendAnalyticsEvent("ReturnHome", {{"stageNo", no}, {"process", stage ? stage->GetStageProgress(no) : -1}});
  // The state changes before the load is requested, so the game is already in Prepare when leaving
  // begins.
  if (GameManager* gm = GameManager::Instance()) gm->ChangeGameState(GameState::Prepare);
  LoadingScene::GotoScene("Mainbase", "LoadingScene");
}

void RestHomeTip::Awake() {
  RegisterMessage("GoToMainBase", [this](const engine::MessageArg&) { GoToMainBase(); });
}

void RestHomeTip::GoToMainBase() { LoadingScene::GotoScene("Mainbase", "LoadingScene"); }

}  // namespace game
