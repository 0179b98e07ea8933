#pragma once
// What the stages ask of the side modes built later (Survive):
// each mode's manager implements it and registers through SeamSlot<IStageModeHooks>. Without
// one, nothing happens.
#include "game/framework/core/SeamSlot.h"

namespace game {

class IStageModeHooks {
 public:
  virtual ~IStageModeHooks() = default;
  // Survive: a fighting part started the clock.
  virtual void StartSurvive() {}

  static IStageModeHooks& Instance() {
    static IStageModeHooks none;
    return SeamSlot<IStageModeHooks>::GetOr(none);
  }
};

}  // namespace game
