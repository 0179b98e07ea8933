/*
 * Runs the part of a lesson that is common to all kinds, driven by two bus events. The start event
 * sets IsLearning, schedules the tip and calls the StartLearning hook. Finish only tells
 * LearningControl; the clean-up happens when its finish event comes back to OnEndLearning. A
 * subclass that overrides Awake or OnDestroy has to call the base version to keep the
 * subscriptions in order.
 */
#include "game/stages/tutorial/LearningBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/framework/core/EventManager.h"
#include "game/framework/core/EventNames.h"
#include "game/stages/parts/LevelPart.h"
#include "game/stages/tutorial/LearningControl.h"

namespace game {

void LearningBase::Awake() {
  // Subscribed in Awake because LearningControl announces the first lesson from its Start.
  EventManager::StartListening(EventNames::Event_Start_learning, Callback<LearningType>(this, &LearningBase::OnStartLearning));
  EventManager::StartListening(EventNames::Event_Finish_learning, Callback<LearningType>(this, &LearningBase::OnEndLearning));
  listening_ = true;
}

void LearningBase::OnDestroy() {
  if (!listening_) return;
  EventManager::StopListening(EventNames::Event_Start_learning, Callback<LearningType>(this, &LearningBase::OnStartLearning));
  EventManager::StopListening(EventNames::Event_Finish_learning, Callback<LearningType>(this, &LearningBase::OnEndLearning));
  listening_ = false;
}

void LearningBase::OnStartLearning(LearningType type) {
  if (type != learningType) return;
  IsLearning = true;
  if (engine::SceneObject* tip = mTipGo.Get()) {
    // The delayed call holds a Ref, which reads as empty if the tip is destroyed before the delay
    // is over.
    engine::Ref<engine::SceneObject> tipRef(tip);
    // Tied to the tip, so the lesson's end can cancel it.
    engine::Tween::DelayedCall(showTipDelay, [tipRef] {
      if (engine::SceneObject* t = tipRef.Get()) t->SetActive(true);
    }).SetTarget(tip);
  }
  StartLearning();
}

void LearningBase::OnEndLearning(LearningType type) {
  if (type != learningType) return;
  IsLearning = false;
  if (engine::SceneObject* tip = mTipGo.Get()) {
    // A lesson that ends within showTipDelay, say after 0.2 of 0.5 seconds, would otherwise get
    // its tip after it was over.
    engine::Tween::KillTarget(tip);
    if (tip->activeInHierarchy())
      if (auto* anim = tip->GetComponent<engine::Animator>()) anim->SetTrigger(kTipHide);
  }
  if (engine::SceneObject* next = mNextPartGo.Get()) engine::Tween::Move(&next->transform(), nextPartSavePos, 1.0f);
  if (LevelPart* part = levelPart.Get()) part->LevelClear();
  // The hook runs last, after the shared clean-up.
  EndLearning();
}

void LearningBase::Finish() {
  // Without a controller no finish event is sent and the lesson stays on.
  if (LearningControl* control = LearningControl::Instance()) control->FinishLearning(learningType);
}

void LearningBase::SetFill(const engine::Ref<engine::Image>& fill, float amount) {
  if (engine::Image* image = fill.Get()) image->SetFillAmount(amount);
}

void LearningBase::ShowAll(const std::vector<engine::Ref<engine::SceneObject>>& list, bool show) {
  for (const auto& go : list)
    if (engine::SceneObject* o = go.Get()) o->SetActive(show);
}

}  // namespace game
