#pragma once
// Offered bodies of the special roles the player has bought: a random one per stand point.
// Hidden while none is bought.
#include "game/stages/offered/OfferedEnemyHolder.h"

namespace game {

class ShopEnemyHolder : public OfferedEnemyHolder {
 public:
  // "GetShopEnemy" with the stand point's number (from 1) is the triggers' binding.
  void Awake() override;
  void Start() override;
  void GetShopEnemy(int no);

  static void Fields(engine::FieldList<ShopEnemyHolder>& f) { HolderFields(f); }
};

}  // namespace game
