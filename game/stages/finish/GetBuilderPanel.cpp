/*
 * Shows a popup and runs a callback once when it is confirmed. ShowNewBuilder creates the panel
 * and stores the callback, the OK button leads to Close, and the "OnHideEnd" message destroys the
 * object.
 */
#include "game/stages/finish/GetBuilderPanel.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/framework/core/QuindleUtils.h"

namespace game {

static const bool kGetBuilderPanelReg = engine::RegisterComponent<GetBuilderPanel>("GetBuilderPanel");

void GetBuilderPanel::Fields(engine::FieldList<GetBuilderPanel>& f) {
  f.Field("okButton", &GetBuilderPanel::okButton).Field("animator", &GetBuilderPanel::animator);
}

GetBuilderPanel* GetBuilderPanel::ShowNewBuilder(std::function<void()> callback) {
  engine::World* w = engine::World::Current();
  engine::SceneObject* canvas = w ? w->Find("Common/CanvasTop") : nullptr;
  engine::SceneObject* go = canvas ? QuindleUtils::InstantiatePrefab(kPrefab, &canvas->transform()) : nullptr;
  GetBuilderPanel* panel = go ? go->GetComponent<GetBuilderPanel>() : nullptr;
  if (!panel) {
    if (callback) callback();
    return nullptr;
  }
  panel->Show(std::move(callback));
  return panel;
}

void GetBuilderPanel::Awake() {
  RegisterMessage("OnHideEnd", [this](const engine::MessageArg&) { OnHideEnd(); });
  if (engine::Button* ok = okButton.Get()) ok->onClick.AddListener([this] { Close(); });
}

void GetBuilderPanel::Close() {
  if (!QuindleUtils::CanClick("Hide", 0.5f)) return;
  if (endCallback) {
    // Taken out and cleared before the call, so a second click during the hide animation, or a
    // Close from within the callback, finds nothing to run.
    auto once = std::move(endCallback);
    endCallback = nullptr;
    once();
  }
  // Without an animator no animation would end in the message, so the panel is removed directly.
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Hide");
  else OnHideEnd();
}

void GetBuilderPanel::OnHideEnd() { world().Destroy(&object()); }

}  // namespace game
