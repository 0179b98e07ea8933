/*
 * Puts the controlled body on a short timer, shows the time left as a fill and finishes once there
 * is no body. One class serves both leaving lessons: learningType selects 4 seconds, or 10 with
 * the quit button. The body is looked up afresh on each use, because its disappearance is the
 * goal.
 */
#include "game/stages/tutorial/LeaveLearning.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/combat/actor/HurtEffect.h"
#include "game/combat/actor/PlayerBase.h"
#include "game/combat/actor/PlayerContainer.h"
#include "game/ui/hud/control/ControlPanel.h"
#include "game/ui/hud/stage/KillPanel.h"
#include "game/ui/hud/world/IHudUI.h"

namespace game {

static const bool kLeaveLearningReg = engine::RegisterComponent<LeaveLearning>("LeaveLearning");

void LeaveLearning::Fields(engine::FieldList<LeaveLearning>& f) {
  BaseFields(f);
  f.Field("mFillProgress", &LeaveLearning::mFillProgress)
      .Field("wallGo", &LeaveLearning::wallGo)
      .Field("KillPanel", &LeaveLearning::killPanel);
}

namespace {
// Null means either no container or no body; Update treats both as having left.
PlayerBase* ControlledBody() {
  PlayerContainer* pc = PlayerContainer::Instance();
  return pc ? pc->SlavePlayer.Get() : nullptr;
}
}  // namespace

void LeaveLearning::StartLearning() {
  PlayerBase* body = ControlledBody();
  // Without a body there is nothing to time; the lesson ends on its first frame.
  if (!body) return;
  const bool second = learningType == LearningType::Leave2;
  const float t = second ? kSecondLeaveTime : kFirstLeaveTime;
  // The body and the HUD are given the same t, so both start from one duration.
  body->UpdateAttachDurationForLearning(t);
  if (HurtEffect* hurt = body->_hurtEffect.Get()) hurt->LeaveWarning();
  if (IHudUI* hud = body->HudUI()) hud->ShowTime(kTimeRatio, t);
  if (second)
    if (ControlPanel* panel = ControlPanel::Instance()) panel->ShowQuitButtonAni();
}

void LeaveLearning::Update() {
  if (!IsLearning) return;
  if (PlayerBase* body = ControlledBody()) {
    // With 3 of 4 seconds left the fill is 0.75; a total of 0 gives an empty bar in place of a
    // division by zero.
    SetFill(mFillProgress, body->AttachDuration > 0 ? body->LeftAttachDuration / body->AttachDuration : 0);
    return;
  }
  Finish();
}

void LeaveLearning::EndLearning() {
  if (engine::SceneObject* wall = wallGo.Get()) wall->SetActive(false);
  if (KillPanel* panel = killPanel.Get()) panel->Hide();
}

}  // namespace game
