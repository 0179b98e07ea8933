#pragma once
// The stage's key, dropped by its boss: taking it gives the player the key and opens the
// stage's finish in the boss part; it then hovers over the controlled body until the key is
// spent on the cage or a chest.
#include "engine/core/Ref.h"
#include "game/stages/loot/LootBase.h"

namespace game {

class LootKey : public LootBase {
 public:
  bool isLoot = false;
  engine::Ref<engine::SceneObject> lootEffectGo;

  void LootItem() override;
  void Update() override;

  static void Fields(engine::FieldList<LootKey>& f);
};

}  // namespace game
