#pragma once
// The modal dialog: a title, a text, OK and close. With pauseGame the game stands still
// while it is open; OK resumes first, then runs its action, so the action finds the game
// running.
//
//   DialogPanel::ShowDialog("Return Home", "You'll lose rewards\nAre you sure?", [] {...}, true);
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <functional>
#include <string>

namespace game {

class DialogPanel : public engine::Component {
 public:
  static constexpr const char* kPrefab = "UI/Prefabs/Dialog";

  engine::Ref<engine::Text> titleLabel;
  engine::Ref<engine::Text> contentLabel;
  engine::Ref<engine::Button> okButton;
  engine::Ref<engine::Button> closeButton;

  // The dialog made under "Common/CanvasTop"; nullptr when it cannot be made.
  static DialogPanel* ShowDialog(const std::string& title, const std::string& content, std::function<void()> okAction,
                                 bool pauseGame);

  void Init(const std::string& title, const std::string& content, std::function<void()> okAction, bool pauseGame);
  void OnOkClick();
  void OnCloseClick();

  void Awake() override;
  static void Fields(engine::FieldList<DialogPanel>& f);

 private:
  std::function<void()> _okAction;
  void Resume();
  bool _pauseGame = false;
  bool closed_ = false;
};

}  // namespace game
