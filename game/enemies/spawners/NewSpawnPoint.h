#pragma once
// A place a stage spawner creates its enemies around: a child of the spawner's "SpawnPoints"
// node. Its own radius is only an editing aid; the spawner scatters with its own.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"

namespace game {

class NewSpawnPoint : public engine::Component {
 public:
  float spawnRadius = 1;  // units

  static void Fields(engine::FieldList<NewSpawnPoint>& f) { f.Field("spawnRadius", &NewSpawnPoint::spawnRadius); }
};

}  // namespace game
