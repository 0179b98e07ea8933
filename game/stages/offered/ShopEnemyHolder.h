#pragma once
// Offered bodies of the special roles the player has bought: a random one per stand point.
// Hidden while none is bought.
#include "game/stages/offered/OfferedEnemyHolder.h"

namespace game {

class ShopEnemyHolder : public OfferedEnemyHolder {
 public:
  void Start() override;
  void GetShopEnemy(int no);

  static void Fields(engine::FieldList<ShopEnemyHolder>& f) { HolderFields(f); }
};

}  // namespace game
