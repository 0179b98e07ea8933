#pragma once
// What the stages ask of the side modes built later (Crazy, the card choice):
// each mode's manager implements it and registers through SeamSlot<IStageModeHooks>. Without
// one, nothing happens.
#include "game/framework/core/SeamSlot.h"

namespace game {

class IStageModeHooks {
 public:
  virtual ~IStageModeHooks() = default;
  // Crazy: the run is now inside its survival part.
  virtual void EnterCrazySurvive() {}
  // A weapon box was taken: the Crazy mode's card choice opens.
  virtual void ShowCardChoose() {}

  static IStageModeHooks& Instance() {
    static IStageModeHooks none;
    return SeamSlot<IStageModeHooks>::GetOr(none);
  }
};

}  // namespace game
