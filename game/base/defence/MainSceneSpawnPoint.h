#pragma once
// A place of the city defence: where attackers and girls appear, or a point they walk to.
// Target points are used only from the main-campaign level `i_UnlockLevel` on. The radius is
// an editing aid; the spawner scatters with its own.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class MainSceneSpawnPoint : public engine::Component {
 public:
  int i_UnlockLevel = 1;
  float spawnRadius = 1;  // units

  static void Fields(engine::FieldList<MainSceneSpawnPoint>& f) {
    f.Field("i_UnlockLevel", &MainSceneSpawnPoint::i_UnlockLevel).Field("spawnRadius", &MainSceneSpawnPoint::spawnRadius);
  }
};

}  // namespace game
