/*
 * Shows a brief text under the top canvas, using a normal or a small prefab. Both public entry
 * points go through Show, which creates the object and sets its text. The tip later removes itself
 * on an event from its animation, so callers need not close it.
 */
#include "game/ui/FlyTipPanel.h"

#include "engine/core/Log.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/framework/core/TipSink.h"
#include "game/ui/CanvasTop.h"

namespace game {

static const bool kFlyTipPanelReg = engine::RegisterComponent<FlyTipPanel>("FlyTipPanel");

void FlyTipPanel::Fields(engine::FieldList<FlyTipPanel>& f) {
  f.Field("flyText", &FlyTipPanel::flyText).Field("animationCallback", &FlyTipPanel::animationCallback);
}

FlyTipPanel* FlyTipPanel::ShowFlyTip(const std::string& text) { return Show(kPrefab, text); }

FlyTipPanel* FlyTipPanel::ShowFlyTipSmall(const std::string& text) { return Show(kPrefabSmall, text); }

FlyTipPanel* FlyTipPanel::Show(const char* prefab, const std::string& text) {
  // The sink gets the text first, so it is told even when there is no canvas to show the tip on.
  TipSink::ShowFlyTip(text);
  engine::SceneObject* canvas = CanvasTop::Find();
  if (!canvas) return nullptr;
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(prefab, &canvas->transform());
  FlyTipPanel* tip = go ? go->GetComponent<FlyTipPanel>() : nullptr;
  if (!tip) {
    engine::Log::Error("FlyTipPanel: \"{}\" has no FlyTipPanel", prefab);
    if (go) go->world().Destroy(go);
    return nullptr;
  }
  tip->SetText(text);
  return tip;
}

void FlyTipPanel::Awake() {
  // The prefab's animation has to fire this event for the tip to go away by itself.
  if (AnimationEventCallback* relay = animationCallback.Get())
    relay->onAnimationEventCallback.Add(Callback<>(this, &FlyTipPanel::DestroySelf));
}

void FlyTipPanel::SetText(const std::string& text) {
  if (engine::Text* t = flyText.Get()) t->SetText(text);
}

void FlyTipPanel::DestroySelf() { world().Destroy(&object()); }

}  // namespace game
