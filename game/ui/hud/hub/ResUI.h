#pragma once
// A counter of one resource balance; for Reward, the rewarded advertisements watched and not
// yet spent.
#include "engine/core/FieldRegistry.h"
#include "engine/ui/Text.h"
#include "game/data/types/GameConstant.h"

namespace game {

class ResUI : public engine::Component {
 public:
  ResType resType = ResType::Coin;
  engine::Ref<engine::Text> mNumberText;

  void UpdateRes();

  void Awake() override;
  void OnDestroy() override;
  static void Fields(engine::FieldList<ResUI>& f);
};

// Marks a red-dot object; it has no behaviour of its own.
class RedDotTip : public engine::Component {};

}  // namespace game
