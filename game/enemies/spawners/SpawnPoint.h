#pragma once
// A place where the support-enemy spawner brings its enemies in: within `radius` of the
// point, on its height. The point keeps where it stood on its first frame.
#include "engine/core/Component.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/Math.h"

namespace game {

class SpawnPoint : public engine::Component {
 public:
  float radius = 3;  // units
  engine::Vec3 currentPos{0};  // world position, taken on the first frame

  void Start() override;

  static void Fields(engine::FieldList<SpawnPoint>& f) { f.Field("radius", &SpawnPoint::radius); }
};

}  // namespace game
