#pragma once
// The stage's rescued-slime counter as the player container sees it (CollectSlimeUI
// implements it and registers through SeamSlot<ICollectSlimeUI>). Without one, nothing shows.
#include "game/framework/core/SeamSlot.h"

namespace game {

class ICollectSlimeUI {
 public:
  virtual ~ICollectSlimeUI() = default;
  virtual void SetCurrentSlimeNumber(int /*n*/) {}

  static ICollectSlimeUI& Instance() {
    static ICollectSlimeUI none;
    return SeamSlot<ICollectSlimeUI>::GetOr(none);
  }
};

}  // namespace game
