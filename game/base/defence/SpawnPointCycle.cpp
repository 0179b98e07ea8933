/*
 * Gives the defence a random stream of its own for each world, and a scope that undoes whatever
 * its calls draw from the world's shared stream. Scatter draws from the former.
 */
#include "game/base/defence/SpawnPointCycle.h"

#include "game/framework/core/WorldStatics.h"

namespace game {

namespace {
struct DefenceDraws {
  engine::Random random{1};
  bool seeded = false;
};
}  // namespace

engine::Random& DefenceRandom() {
  static engine::Random none;
  engine::World* w = engine::World::Current();
  if (!w) return none;
  DefenceDraws& d = WorldStatics::For<DefenceDraws>(*w);
  if (!d.seeded) {
    // Derived once per world from its seed, with unsigned wraparound, so equal world seeds give
    // equal defence draws.
    d.random.SetSeed(w->random().Seed() * 0x9E3779B97F4A7C15ull + 38);
    d.seeded = true;
  }
  return d.random;
}

DefenceDrawScope::DefenceDrawScope() : world_(engine::World::Current()), saved_(world_ ? world_->random() : engine::Random()) {}

DefenceDrawScope::~DefenceDrawScope() {
  // Restores only if the same world is still current; the pointer is compared before it is used,
  // as that world may be gone.
  if (world_ && engine::World::Current() == world_) world_->random() = saved_;
}

engine::Vec3 Scatter(const engine::Vec3& at, float radius) {
  if (radius <= 0) return at;
  engine::Random& r = DefenceRandom();
  engine::Vec3 p(0);
  // A uniform point of the unit ball, by rejection (a few draws on average).
  for (int i = 0; i < 16; ++i) {
    p = engine::Vec3(r.Range(-1.f, 1.f), r.Range(-1.f, 1.f), r.Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1) break;
  }
  // Height is dropped: p = (0.5, 0.3, -0.2) with radius 3 moves x by 1.5 and z by -0.6. Flattening
  // the ball makes places near the centre likelier.
  return engine::Vec3(at.x + p.x * radius, at.y, at.z + p.z * radius);
}

}  // namespace game
