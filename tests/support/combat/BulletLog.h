#pragma once
// Records every bullet that appears in the world: where and when it started, which way it
// flew and the data it carries. Call Scan() after each step; each bullet object is seen once
// (turn the bullet pool off so that every shot is a new object).
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "game/combat/bullets/BulletBase.h"

#include <cstdint>
#include <set>
#include <vector>

namespace testing_support {

class BulletLog {
 public:
  struct Shot {
    engine::Vec3 position;
    engine::Vec3 forward;
    double time = 0;  // scaled time when seen
    double realTime = 0;
    game::BulletData data;
  };
  explicit BulletLog(engine::World& world) : world_(world) {}

  void Scan() {
    for (game::BulletBase* b : world_.FindObjectsOfType<game::BulletBase>()) {
      if (!seen_.insert(b->instanceId()).second) continue;
      shots.push_back({b->transform().position(), b->transform().forward(), world_.time().time(),
                       world_.time().realtimeSinceStartup(), b->mBulletData});
    }
  }
  std::vector<Shot> shots;

 private:
  engine::World& world_;
  std::set<uint64_t> seen_;
};

}  // namespace testing_support
