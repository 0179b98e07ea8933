#pragma once
// One seeded generator per run. Game code draws through this interface only, so tests can
// inject a scripted generator by deriving from it.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { SetSeed(seed); }
  virtual ~Random() = default;

  void SetSeed(uint64_t seed);
  uint64_t Seed() const { return seed_; }

  // Integer in [min, maxExclusive); answers min when the range is empty.
  virtual int Range(int min, int maxExclusive);
  // Float in [min, max] (both ends included).
  virtual float Range(float min, float max);
  // Float in [0, 1].
  virtual float Value();

  uint32_t NextU32();

 private:
  uint64_t seed_ = 1;
  uint64_t s_[2] = {0, 0};
};

}  // namespace engine
