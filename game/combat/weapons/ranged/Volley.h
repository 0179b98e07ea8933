#pragma once
// The volley the data-driven guns share (the body guns' RangeWeapon and the companions'
// small guns): when the projectiles leave, and which way each one points.
//
//   co_await Volley::Fire(bulletIndex, multiBullet, bulletNumber, bulletDelay, [this] { CreateOneBullet(); });
//   engine::Quat rot = Volley::Rotation(muzzleRotation, spread, bulletIndex, world().random());
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

#include <functional>

namespace engine {
class Random;
}

namespace game {

class Volley {
 public:
  struct Spread {
    bool multiBullet = false;
    int bulletNumber = 1;
    bool ConeShape = false;
    engine::Vec2 ConeAngle{0};  // degrees: x across, y up and down
    bool EvenDistribution = false;
    float offsetAngle = 0.5f;  // degrees either way
  };

  // A frame's wait and `bulletIndex` back to 0; then one projectile without `multiBullet`,
  // `bulletNumber` in the same frame with a delay of 0, or one every `bulletDelay` seconds of
  // scaled time with a wait after the last. `createOne` makes one projectile (and counts the
  // index on).
  static engine::Co Fire(int& bulletIndex, bool multiBullet, int bulletNumber, float bulletDelay,
                         std::function<void()> createOne);

  // `muzzle` turned for projectile `bulletIndex`: with a cone, evenly from -x/2 to +x/2 (no
  // turn for a single projectile) or at random within ±x across and ±y up and down; then
  // every projectile by a random yaw within ±offsetAngle.
  static engine::Quat Rotation(const engine::Quat& muzzle, const Spread& spread, int bulletIndex, engine::Random& rng);
};

}  // namespace game
