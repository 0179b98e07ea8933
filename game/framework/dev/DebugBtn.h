#pragma once
// The testers' hidden button: six quick taps (each gap at most 1 s of real time) run an
// action, and the count starts again. Present in developer (debug) builds only.
#include "engine/core/FieldRegistry.h"

namespace game {

class DebugBtn : public engine::Component {
 public:
  engine::PrefabRef debugConsole;  // the console template
  float lastClickTime = 0;         // real seconds since start-up
  int clickTime = 0;

  // Unlocks the side modes and adds the test resources.
  void OnDebugButtonClick();
  void ShowDebugConsole();
  void AddDebugRes();
  void AddMainStageLevel();
  // Counts a tap; true on the tap that completes six.
  bool Tap();
  static bool IsDebugConsoleShow();
  static bool Available();

  void Awake() override;
  static void Fields(engine::FieldList<DebugBtn>& f) { f.Field("debugConsole", &DebugBtn::debugConsole); }
};

}  // namespace game
