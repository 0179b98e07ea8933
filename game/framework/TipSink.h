#pragma once
// Where the framework's floating tips go until the interface's tip panels exist: the same
// calls as FlyTipPanel::ShowFlyTip and ResFlyTip::AddResTip, kept per world so that tests
// read what was shown, and said in the log.
#include "game/data/GameConstant.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

class TipSink {
 public:
  static void ShowFlyTip(const std::string& text);
  static void AddResTip(GameConstant::ResType type, int n);

  static const std::vector<std::string>& FlyTips();
  static const std::vector<std::pair<GameConstant::ResType, int>>& ResTips();
  static void Clear();
};

}  // namespace game
