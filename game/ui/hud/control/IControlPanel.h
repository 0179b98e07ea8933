#pragma once
// What a taken-over body asks of the screen's control panel (ControlPanel implements it and
// registers itself through SeamSlot<IControlPanel> when created): the quit button and the
// control time. Without a panel in the scene these do nothing.
#include "game/framework/core/SeamSlot.h"

namespace game {

class IControlPanel {
 public:
  virtual ~IControlPanel() = default;
  virtual void ShowQuitButton() {}
  virtual void HideQuitButton() {}
  virtual void InitTime(float /*leftTime*/) {}
  virtual void UpdateTime(float /*ratio*/, float /*leftTime*/) {}

  // The scene's panel, else a stand-in that does nothing.
  static IControlPanel& Instance() {
    static IControlPanel none;
    return SeamSlot<IControlPanel>::GetOr(none);
  }
};

}  // namespace game
