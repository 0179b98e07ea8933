/*
 * Builds a dialog under the top canvas, fills it and pauses the game if asked. Awake wires the
 * buttons: OK runs the caller's action and then closes, while close goes straight to OnCloseClick,
 * which resumes the game and destroys the object. closed_ makes the closing happen once, and
 * _pauseGame records whether this dialog has a pause to lift.
 */
#include "game/ui/DialogPanel.h"

#include "engine/core/Log.h"
#include "game/framework/app/GameManager.h"
#include "game/framework/core/QuindleUtils.h"
#include "game/ui/CanvasTop.h"

namespace game {

static const bool kDialogPanelReg = engine::RegisterComponent<DialogPanel>("DialogPanel");

void DialogPanel::Fields(engine::FieldList<DialogPanel>& f) {
  f.Field("titleLabel", &DialogPanel::titleLabel)
      .Field("contentLabel", &DialogPanel::contentLabel)
      .Field("okButton", &DialogPanel::okButton)
      .Field("closeButton", &DialogPanel::closeButton);
}

DialogPanel* DialogPanel::ShowDialog(const std::string& title, const std::string& content, std::function<void()> okAction,
                                     bool pauseGame) {
  engine::SceneObject* canvas = CanvasTop::Find();
  if (!canvas) return nullptr;
  engine::SceneObject* go = QuindleUtils::InstantiatePrefab(kPrefab, &canvas->transform());
  DialogPanel* dialog = go ? go->GetComponent<DialogPanel>() : nullptr;
  if (!dialog) {
    engine::Log::Error("DialogPanel: \"{}\" has no DialogPanel", kPrefab);
    // An object made from a prefab without the component is removed, so it does not stay on the
    // canvas.
    if (go) go->world().Destroy(go);
    return nullptr;
  }
  dialog->Init(title, content, std::move(okAction), pauseGame);
  return dialog;
}

void DialogPanel::Awake() {
  if (engine::Button* ok = okButton.Get()) ok->onClick.AddListener([this] { OnOkClick(); });
  if (engine::Button* close = closeButton.Get()) close->onClick.AddListener([this] { OnCloseClick(); });
}

void DialogPanel::Init(const std::string& title, const std::string& content, std::function<void()> okAction, bool pauseGame) {
  if (engine::Text* t = titleLabel.Get()) t->SetText(title);
  if (engine::Text* t = contentLabel.Get()) t->SetText(content);
  _okAction = std::move(okAction);
  _pauseGame = pauseGame;
  GameManager* gm = _pauseGame ? GameManager::Instance() : nullptr;
  if (gm) gm->GamePause();
}

void DialogPanel::Resume() {
  // A dialog that did not pause the game must not lift a pause set by something else.
  if (!_pauseGame) return;
  if (GameManager* gm = GameManager::Instance()) gm->GameResume();
}

void DialogPanel::OnOkClick() {
  // A click arriving after the dialog has closed must not run the action again.
  if (closed_) return;
  Resume();
  // Keep the action alive through the call: it may open another dialog or change scene.
  if (auto action = _okAction) action();
  // If the action has already closed this dialog, closed_ turns this call into a no-op.
  OnCloseClick();
}

void DialogPanel::OnCloseClick() {
  if (closed_) return;
  // Set before the rest, so a nested call returns early.
  closed_ = true;
  Resume();
  world().Destroy(&object());
}

}  // namespace game
