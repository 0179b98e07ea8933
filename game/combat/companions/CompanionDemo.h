#pragma once
// The companion demo scene's director: opens `slotCount` companion slots for this scene only
// (the farm's save is left alone), starts play, and once the companions stand arms the
// listed slots, so that the bar shows armed, unarmed and locked slots side by side.
#include "game/data/config/ConfigAssetLoader.h"
#include "game/data/types/GameConstant.h"

#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

#include <vector>

namespace game {

class CompanionDemo : public engine::Component {
 public:
  struct DemoWeapon {
    int slot = 0;
    LootObject lootObject = LootObject::Pistol;
    int level = 1;
    static void Fields(engine::FieldList<DemoWeapon>& f) {
      f.Field("slot", &DemoWeapon::slot).Field("lootObject", &DemoWeapon::lootObject).Field("level", &DemoWeapon::level);
    }
  };

  int slotCount = 3;
  float armAfter = 0.8f;  // seconds of scaled time
  std::vector<DemoWeapon> weapons;

  void Awake() override;
  void Start() override;

  static void Fields(engine::FieldList<CompanionDemo>& f) {
    f.Field("slotCount", &CompanionDemo::slotCount).Field("armAfter", &CompanionDemo::armAfter).Field("weapons", &CompanionDemo::weapons);
  }
};

}  // namespace game
