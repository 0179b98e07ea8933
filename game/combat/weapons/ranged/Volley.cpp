/*
 * Separates when a volley's projectiles are made from where each one points. Fire calls back into
 * the weapon for each projectile, and Rotation turns the index kept by that weapon into a
 * direction.
 */
#include "game/combat/weapons/ranged/Volley.h"

#include "engine/core/Random.h"

namespace game {

// The index is held by reference across the waits, so the caller's variable must outlive the
// sequence.
engine::Co Volley::Fire(int& bulletIndex, bool multiBullet, int bulletNumber, float bulletDelay,
                        std::function<void()> createOne) {
  co_await engine::Wait::Frame();
  bulletIndex = 0;
  if (!multiBullet) {
    createOne();
  } else if (bulletDelay == 0) {
    for (int i = 0; i < bulletNumber; ++i) createOne();
  } else {
    for (int i = 0; i < bulletNumber; ++i) {
      createOne();
      co_await engine::Wait::Seconds(bulletDelay);
    }
  }
}

engine::Quat Volley::Rotation(const engine::Quat& muzzle, const Spread& s, int bulletIndex, engine::Random& rng) {
  engine::Quat rot = muzzle;
  if (s.multiBullet && s.ConeShape) {
    if (s.EvenDistribution) {
      // A lone projectile would divide by 1 - 1 = 0 below.
      if (s.bulletNumber != 1) {
        // With a 40 degree cone and 5 projectiles, index 0 gives 0 - 20 = -20, index 2 gives 20 -
        // 20 = 0 and index 4 gives 40 - 20 = +20.
        const float yaw = s.ConeAngle.x * static_cast<float>(bulletIndex % s.bulletNumber) /
                              static_cast<float>(s.bulletNumber - 1) -
                          s.ConeAngle.x / 2;
        rot = rot * engine::math::Euler(0, yaw, 0);
      }
    } else {
      const float pitch = rng.Range(-s.ConeAngle.y, s.ConeAngle.y);
      const float yaw = rng.Range(-s.ConeAngle.x, s.ConeAngle.x);
      rot = rot * engine::math::Euler(pitch, yaw, 0);
    }
  }
  return rot * engine::math::Euler(0, rng.Range(-s.offsetAngle, s.offsetAngle), 0);
}

}  // namespace game
