#pragma once
// Coins, diamonds and crystal cards: taking one credits its price (with a fly-in tip and a
// coin sound at most every 0.1 s) and runs its removal callback once.
#include "game/framework/core/MulticastCallback.h"
#include "game/stages/loot/LootBase.h"

#include <functional>

namespace game {

class LootRes : public LootBase {
 public:
  GameConstant::ResType ResType = GameConstant::ResType::Coin;
  int Price = 1;
  // Credited when it was thrown (farm loot): taking it only shows the tip.
  bool paidOnThrow = false;
  std::function<void(LootRes*)> ED_OnLootRemove;

  void LootItem() override;

  static void Fields(engine::FieldList<LootRes>& f);
};

}  // namespace game
