/*
 * Shows and hides a panel through animator flags as the level moves from part to part. The level
 * part event leads to ShowByActiveLevel on a rest part other than the start part, and to Hide
 * otherwise. ShowByActiveLevel also starts the purchase guide until Process_FirstUpdateProp is
 * finished, a step that PropLevelBtn records on a purchase before it calls HideGuide.
 */
#include "game/ui/screens/props/PropLevelUpPanel.h"

#include "game/combat/actor/JoystickControl.h"
#include "game/data/save/GameData.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/ILevelPart.h"
#include "game/stages/IStageManager.h"
#include "game/ui/hud/control/ControlPanel.h"

namespace game {

static const bool kPropLevelUpPanelReg = engine::RegisterComponent<PropLevelUpPanel>("PropLevelUpPanel");

void PropLevelUpPanel::Awake() {
  _animator = GetComponent<engine::Animator>();
  EventManager::StartListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &PropLevelUpPanel::ActiveLevelPart));
}

void PropLevelUpPanel::OnDestroy() {
  EventManager::StopListening(EventNames::EVENT_LEVELPART_ACTIVE, Callback<>(this, &PropLevelUpPanel::ActiveLevelPart));
}

void PropLevelUpPanel::ActiveLevelPart() {
  // No current part counts as a reason to hide, so the null check comes before the part is asked
  // for its type.
  ILevelPart* part = IStageControl::Instance().CurrentLevelPart();
  if (part && part->IsRestPart() && part->partType() != PartType::StartPart) ShowByActiveLevel();
  else Hide();
}

void PropLevelUpPanel::ShowByActiveLevel() {
  // Stage level 1 is left out here, while ShowByTrigger starts one level later, at 3. Both return
  // without changing what is on screen.
  if (IStageManager::Instance().GetCurrentStageLevel() <= 1) return;
  if (engine::Animator* a = _animator.Get()) a->SetBool(AniHashShow, true);
  if (!GameData::Instance().IsGameProcessFinish("Process_FirstUpdateProp")) ShowGuide();
  if (ControlPanel* p = ControlPanel::Instance()) p->MoveUp();
}

void PropLevelUpPanel::ShowByTrigger() {
  if (IStageManager::Instance().GetCurrentStageLevel() <= 2) return;
  if (engine::Animator* a = _animator.Get()) a->SetBool(AniHashShow, true);
}

void PropLevelUpPanel::Hide() {
  engine::Animator* a = _animator.Get();
  if (!a) return;
  a->SetBool(AniHashShow, false);
  if (ControlPanel* p = ControlPanel::Instance()) p->MoveDown();
}

void PropLevelUpPanel::ShowGuide() {
  // isShowGuide is not cleared by HideGuide, so the guide starts at most once in the life of this
  // panel. guideShown_ is the separate flag for a guide that is on now.
  if (isShowGuide) return;
  isShowGuide = true;
  guideShown_ = true;
  if (engine::Animator* a = _animator.Get()) a->SetBool(AniHashShowGuide, true);
  // The finger on the joystick is wanted for the guide.
  if (JoystickControl* j = JoystickControl::Instance()) j->CancelTouch();
}

void PropLevelUpPanel::HideGuide() {
  // PropLevelBtn calls this after each purchase, so calls with no guide on must do nothing.
  if (!guideShown_) return;
  guideShown_ = false;
  if (engine::Animator* a = _animator.Get()) a->SetBool(AniHashShowGuide, false);
}

}  // namespace game
