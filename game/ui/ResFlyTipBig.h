#pragma once
// A burst of resource icons that fly from the lower middle of the screen off its upper right
// corner, each along its own curve: 2 icons for a gain under 50, 10 under 1001, else 20.
#include "game/data/types/GameConstant.h"

namespace game {

class ResFlyTipBig {
 public:
  // The icons made (0 for a kind without a burst, or without a top canvas).
  static int AddResTip(GameConstant::ResType type, int n);
  static int IconCount(int n);
  // The icon template of a kind; nullptr for kinds without a burst.
  static const char* TemplateOf(GameConstant::ResType type);
};

}  // namespace game
