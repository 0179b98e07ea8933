#pragma once
// A record of the floating tips and resource tips shown (FlyTipPanel::ShowFlyTip and
// ResFlyTip::AddResTip report each one here), kept per world so that tests read what was
// shown without a canvas, and said in the log.
#include "game/data/types/GameConstant.h"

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
