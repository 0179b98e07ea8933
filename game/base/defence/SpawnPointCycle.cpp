#include "game/base/defence/SpawnPointCycle.h"

namespace game {

engine::Vec3 Scatter(const engine::Vec3& at, float radius) {
  engine::World* w = engine::World::Current();
  if (!w || radius <= 0) return at;
  engine::Random& r = w->random();
  engine::Vec3 p(0);
  // A uniform point of the unit ball, by rejection (a few draws on average).
  for (int i = 0; i < 16; ++i) {
    p = engine::Vec3(r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1) break;
  }
  return engine::Vec3(at.x + p.x * radius, at.y, at.z + p.z * radius);
}

}  // namespace game
