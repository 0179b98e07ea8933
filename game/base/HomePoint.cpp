/*
 * Runs the hero's entrance to the hub and the reactions to its floor ring. Start shrinks the hero
 * away and blocks dragging, and a delayed ShowPlayer undoes both, then may send the followers off.
 * Separately, the "Trigger" and "TriggerOff" messages switch the camera, panel and progress bar on
 * and off as a pair.
 */
#include "game/base/HomePoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/combat/actor/JoystickControl.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/data/save/GameData.h"
#include "game/data/save/GameDataLinks.h"
#include "game/enemies/PatrolPath.h"
#include "game/framework/sound/Sound2D.h"
#include "game/ui/screens/props/PropLevelUpPanel.h"

namespace game {

static const bool kHomePointReg = engine::RegisterComponent<HomePoint>("HomePoint");

void HomePoint::Awake() {
  RegisterMessage("Trigger", [this](const engine::MessageArg&) { Trigger(); });
  RegisterMessage("TriggerOff", [this](const engine::MessageArg&) { TriggerOff(); });
}

void HomePoint::Start() {
  GameData::Instance().FinishGameProcess("Process_FinishMainBaseCG");
  PlayerContainer* pc = PlayerContainer::Instance();
  if (PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr) hero->HideScale(false);
  if (JoystickControl* js = JoystickControl::Instance()) js->DisableDrag();
  // ShowPlayer is what turns dragging back on, so the player cannot steer until this call has run.
  engine::Tween::DelayedCall(kShowDelay, [this] { ShowPlayer(); }).SetTarget(&object());
}

void HomePoint::ShowPlayer() {
  PlayerContainer* pc = PlayerContainer::Instance();
  if (PlayerBase* hero = pc ? pc->MasterPlayer.Get() : nullptr) hero->ShowScale(true);
  if (JoystickControl* js = JoystickControl::Instance()) js->EnableDrag();
  // While the farm is closed the rescued slimes stay with the hero (and stored).
  if (!pc || GameData::Instance().GetGameStatus(GameType::Merge) != GameStatus::Unlocked) return;
  // Empty references are dropped, so four entries with one unset give three paths; with none set,
  // an empty list is still passed on.
  std::vector<std::vector<engine::Vec3>> paths;
  for (const auto& p : movePathList)
    if (PatrolPath* path = p.Get()) paths.push_back(path->GetPathList());
  pc->SendFollowerToMerge(paths);
}

void HomePoint::Trigger() {
  if (engine::SceneObject* cam = nearCamera.Get()) cam->SetActive(true);
  // The panel opens only from main stage level 2 on, while TriggerOff hides it at any level.
  if (GameDataLinks::MainStageLevel() > 1)
    if (PropLevelUpPanel* panel = propLevelUpPanel.Get()) panel->ShowByTrigger();
  if (engine::Transform* bar = stageProgressTrans.Get()) {
    // Ends a scale still running from TriggerOff, so that quick steps in and out do not leave two
    // tweens pulling the bar towards 1.3 and 0.
    engine::Tween::KillTarget(bar);
    engine::Tween::Scale(bar, 1.3f, 0.5f).SetTarget(bar);
  }
  // The first arrival is silent; coming back later is greeted.
  if (triggerNumber > 0) Sound2D::PlayEffect("Audio/base");
  // Counted after the sound check, so the first call still sees 0 and the second sees 1.
  ++triggerNumber;
}

void HomePoint::TriggerOff() {
  if (engine::SceneObject* cam = nearCamera.Get()) cam->SetActive(false);
  if (PropLevelUpPanel* panel = propLevelUpPanel.Get()) panel->Hide();
  if (engine::Transform* bar = stageProgressTrans.Get()) {
    engine::Tween::KillTarget(bar);
    engine::Tween::Scale(bar, 0.f, 0.5f).SetTarget(bar);
  }
}

}  // namespace game
